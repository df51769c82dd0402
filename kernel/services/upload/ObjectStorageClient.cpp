/*
 * Stores content with one blocking HTTP PUT per object. PutObject builds the address with
 * ObjectUrl, hands the source and progress callbacks to the HTTP layer and turns a missing or
 * unsuccessful response into an exception. It does not call IsUsable itself, so callers check that
 * first.
 */
#include "kernel/services/upload/ObjectStorageClient.h"

#include "engine/base/Excerpt.h"
#include "engine/net/Http.h"

#include <fmt/format.h>

namespace Orvane
{
namespace
{

/// A character that percent-encoding keeps as it is, whatever the locale.
bool IsUnreserved(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

} // namespace

ObjectStorageClient::ObjectStorageClient(std::string endpoint, std::string accessKeyId,
                                         std::string accessKeySecret)
    : m_Endpoint(std::move(endpoint)), m_AccessKeyId(std::move(accessKeyId)),
      m_AccessKeySecret(std::move(accessKeySecret))
{
    // ObjectUrl adds its own "/", so trailing ones are dropped to avoid an empty path segment.
    while (!m_Endpoint.empty() && m_Endpoint.back() == '/')
        m_Endpoint.pop_back();
}

bool ObjectStorageClient::IsUsable() const
{
    return m_Endpoint.starts_with("http://") || m_Endpoint.starts_with("https://");
}

std::string ObjectStorageClient::ObjectUrl(const std::string& bucket, const std::string& key) const
{
    std::string url = m_Endpoint + "/" + bucket + "/";
    for (const char character : key)
    {
        // Without the cast a byte above 0x7F could be negative and not format as two hex digits;
        // "é" in UTF-8 is C3 A9 and becomes "%C3%A9".
        const auto byte = static_cast<unsigned char>(character);
        if (IsUnreserved(byte) || character == '/')
            url += character;
        else
            url += fmt::format("%{:02X}", byte);
    }
    return url;
}

void ObjectStorageClient::PutObject(const std::string& bucket, const std::string& key, Source content,
                                    std::int64_t length, Progress progress) const
{
    Engine::HttpRequest request{.url = ObjectUrl(bucket, key), .method = Engine::HttpMethod::Put};
    request.headers.push_back({"Content-Type", "application/octet-stream"});
    request.source = std::move(content);
    request.sourceLength = length;
    request.sent = std::move(progress);
    const Engine::HttpResult result = Engine::Http::Perform(std::move(request));
    if (!result.response)
        throw std::runtime_error(result.error);
    // A 403 gives the code "403" with an excerpt of the body, or the status message when the body
    // is empty.
    if (!result.response->IsSuccess())
        throw ObjectStorageError(std::to_string(result.response->status),
                                 result.response->body.empty() ? result.response->statusMessage
                                                               : Engine::Excerpt(result.response->body));
}

} // namespace Orvane
