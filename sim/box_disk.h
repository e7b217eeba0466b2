#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::sim {

// A box's disk is one host folder (the disk folder); each of the box's folders is a directory
// right inside it. Every change below is a single rename or mkdir, so it either happens or leaves
// the disk as it was; deleting moves the folder out of the disk first and only then removes it.

// A name that stays inside the disk folder: not empty, no "/", no NUL, not "." or "..".
bool IsSafeFolderName(std::string_view name);

bool MakeDiskFolder(const std::string& disk, const std::string& name);
bool RenameDiskFolder(const std::string& disk, const std::string& oldName, const std::string& newName);
bool RemoveDiskFolder(const std::string& disk, const std::string& name);
// Leaves the disk folder empty.
bool FormatDisk(const std::string& disk);

// Makes the disk folder (and its parent) when missing and a directory for every seeded folder.
// Returns the box's folders: the seeds in their order, then any other directory already on the
// disk, by name (skipping names with '"', '<', '>' or control bytes); or none when the disk could
// not be prepared.
std::optional<std::vector<std::string>> PrepareDisk(const std::string& disk,
                                                    const std::vector<std::string>& seeds);

} // namespace tessel::sim
