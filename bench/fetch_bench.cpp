// The state page fetched in-process, our FetchDevicePage against libcurl's easy interface, in
// turns on the same box, one new connection per fetch each. Unlike timing the two programs, this
// leaves out process start-up and the pause the page read takes before its first try.
// Prints one JSON object with the medians in milliseconds.
//
// usage: fetch_bench ADDRESS RUNS    (user admin; the password from TESSEL_SIM_PASSWORD)

#include "bench/median.h"
#include "net/page_fetch.h"
#include "platform/box_endpoint.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* User = "admin";
constexpr const char* PagePath = "/utility_use.htm";

size_t Append(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// A GET as curl would send it, with a fresh handle and so a fresh connection; the status code.
long CurlFetch(const std::string& url, const std::string& password, std::string& body) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, User);
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return status;
}

template <typename Fetch> double MillisecondsOf(Fetch fetch) {
    const Clock::time_point start = Clock::now();
    fetch();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fetch_bench ADDRESS RUNS\n");
        return 64;
    }
    const std::string address = argv[1];
    const int runs = std::stoi(argv[2]);
    const char* fromEnvironment = std::getenv("TESSEL_SIM_PASSWORD");
    const std::string password = fromEnvironment ? fromEnvironment : "";
    const std::string url = tessel::BoxEndpoint{address}.url(PagePath);
    curl_global_init(CURL_GLOBAL_DEFAULT);

    std::vector<double> ours, theirs;
    for (int run = 0; run < runs; ++run) {
        tessel::HttpReply reply;
        ours.push_back(
            MillisecondsOf([&] { reply = tessel::FetchDevicePage(address, User, password, PagePath); }));
        std::string body;
        long status = 0;
        theirs.push_back(MillisecondsOf([&] { status = CurlFetch(url, password, body); }));
        if (reply.StatusCode != 200 || reply.Body.empty() || status != 200 || body.empty()) {
            std::fprintf(stderr, "fetch_bench: no page from %s (ours %d, curl %ld)\n", address.c_str(),
                         int(reply.StatusCode), status);
            return 1;
        }
    }
    curl_global_cleanup();
    std::printf("{\"address\": \"%s\", \"runs\": %d, \"fetch_ms\": %.3f, \"curl_ms\": %.3f}\n",
                address.c_str(), runs, tessel::bench::Median(ours), tessel::bench::Median(theirs));
    return 0;
}
