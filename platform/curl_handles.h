#pragma once

#include <curl/curl.h>
#include <memory>

namespace tessel {

// libcurl's handles, freed with the calls libcurl gives for them.
struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;
using HeaderList = std::unique_ptr<curl_slist, ListCleanup>;

} // namespace tessel
