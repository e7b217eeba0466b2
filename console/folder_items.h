#pragma once

#include <QComboBox>
#include <QListWidget>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

// Folder lists show each name converted from the box's UTF-8, whole, and keep the box's own bytes
// with the entry, so a command names the folder exactly as the box did.

void FillFolders(QListWidget* list, const std::vector<std::string>& boxNames);
void FillFolders(QComboBox* combo, const std::vector<std::string>& boxNames);

// The box's bytes of the selected folder; none while nothing is selected.
std::optional<std::string> SelectedFolder(const QListWidget* list);
std::optional<std::string> SelectedFolder(const QComboBox* combo);

// How a folder the box named is shown.
QString ShownFolder(const std::string& boxName);

} // namespace tessel
