// The few libcurl functions the command and upload clients call, opening libcurl on the first
// call. The programs link these instead of libcurl, so one that never sends a command or an
// upload never loads libcurl and the TLS, compression and name-service libraries it brings.
// Whoever uses a libcurl function not defined here gets a link error, not a silent load.

// Our definitions must be plain functions, not the type-checking macros of GCC builds.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>
#include <dlfcn.h>

// va_start() after an enum parameter: the signatures are libcurl's, and its enums are int-sized.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wvarargs"
#endif

namespace {

constexpr const char* Libcurl = "libcurl.so.4";

// The real function, or nullptr when libcurl is not to be had (then no handle is ever made).
template <typename Function> Function* Real(const char* name) {
    static void* const library = dlopen(Libcurl, RTLD_NOW | RTLD_LOCAL);
    return library ? reinterpret_cast<Function*>(dlsym(library, name)) : nullptr;
}

} // namespace

extern "C" {

CURL* curl_easy_init() {
    static auto* const real = Real<CURL*()>("curl_easy_init");
    return real ? real() : nullptr;
}

void curl_easy_cleanup(CURL* curl) {
    static auto* const real = Real<void(CURL*)>("curl_easy_cleanup");
    if (real)
        real(curl);
}

CURLcode curl_easy_perform(CURL* curl) {
    static auto* const real = Real<CURLcode(CURL*)>("curl_easy_perform");
    return real ? real(curl) : CURLE_FAILED_INIT;
}

// An option's value has the type its number's range stands for, as libcurl itself reads it.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    static auto* const real = Real<CURLcode(CURL*, CURLoption, ...)>("curl_easy_setopt");
    if (!real)
        return CURLE_FAILED_INIT;
    va_list value;
    va_start(value, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(curl, option, va_arg(value, long)); // NOLINT(bugprone-branch-clone): the types differ
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(curl, option, va_arg(value, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(curl, option, va_arg(value, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(curl, option, va_arg(value, curl_off_t));
    else
        result = real(curl, option, va_arg(value, void*));
    va_end(value);
    return result;
}

// Every kind of information is written through the one pointer that follows.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    static auto* const real = Real<CURLcode(CURL*, CURLINFO, ...)>("curl_easy_getinfo");
    if (!real)
        return CURLE_FAILED_INIT;
    va_list value;
    va_start(value, info);
    const CURLcode result = real(curl, info, va_arg(value, void*));
    va_end(value);
    return result;
}

curl_slist* curl_slist_append(curl_slist* list, const char* data) {
    static auto* const real = Real<curl_slist*(curl_slist*, const char*)>("curl_slist_append");
    return real ? real(list, data) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    static auto* const real = Real<void(curl_slist*)>("curl_slist_free_all");
    if (real)
        real(list);
}

} // extern "C"
