/* A libcurl that refuses the option the client's landing judge is set with, as a libcurl before
 * 7.80 does: preloaded before the real library, its curl_easy_setopt refuses the option that
 * ORV_REFUSE_OPTION names ("PREREQFUNCTION" or "PREREQDATA") and hands every other call to the
 * real one, its argument read by the option's type as libcurl reads it. */
#define _GNU_SOURCE
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

typedef CURLcode (*setopt_function)(CURL*, CURLoption, ...);

static setopt_function real_setopt;

__attribute__((constructor)) static void find_real_setopt(void) {
  real_setopt = (setopt_function)dlsym(RTLD_NEXT, "curl_easy_setopt");
}

static int refused(CURLoption option) {
  const char* name = getenv("ORV_REFUSE_OPTION");
  if (!name) return 0;
  return (option == CURLOPT_PREREQFUNCTION && strcmp(name, "PREREQFUNCTION") == 0) ||
         (option == CURLOPT_PREREQDATA && strcmp(name, "PREREQDATA") == 0);
}

CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  if (refused(option)) return CURLE_UNKNOWN_OPTION;
  if (!real_setopt) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT) result = real_setopt(curl, option, va_arg(args, long));
  else if (option < CURLOPTTYPE_FUNCTIONPOINT) result = real_setopt(curl, option, va_arg(args, void*));
  else if (option < CURLOPTTYPE_OFF_T) result = real_setopt(curl, option, va_arg(args, void (*)(void)));
  else if (option < CURLOPTTYPE_BLOB) result = real_setopt(curl, option, va_arg(args, curl_off_t));
  else result = real_setopt(curl, option, va_arg(args, void*));
  va_end(args);
  return result;
}
