#pragma once

#include <httplib.h>

#include <string>
#include <string_view>

namespace standin {

// What a route reads of a request after the HTTP layer has framed it: the path and query of its
// target, and a multipart form body. Each reads only text already framed and bounded.

// `text` without the spaces and tabs at its ends (a header field's value as it means it).
std::string_view trimmed(std::string_view text);

// `text` with its %XX escapes decoded (and '+' read as a space when `plusIsSpace`); a malformed
// escape is kept as it stands.
std::string percentDecoded(std::string_view text, bool plusIsSpace);

// The query items of `query` (the target's part after '?'), decoded, in their order.
void readQuery(std::string_view query, httplib::Params& params);

// The parts of a multipart/form-data `body` whose boundary `contentType` names, into `files` by their
// names. False (and `files` as it was) when the type names no boundary or the body is not such a form.
bool readMultipartForm(const std::string& contentType, std::string_view body, httplib::MultipartFormDataMap& files);

} // namespace standin
