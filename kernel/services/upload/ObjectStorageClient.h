#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace Orvane
{

/// A refusal of the storage service, with its code.
struct ObjectStorageError : std::runtime_error
{
    ObjectStorageError(std::string errorCode, const std::string& message)
        : std::runtime_error(message), code(std::move(errorCode))
    {
    }

    std::string code;
};

/// Puts objects into a bucket of the object storage: a plain HTTP PUT of the content to the endpoint, under
/// "/" + bucket + "/" + key. The access keys stay with the client and are never sent in the clear or logged.
class ObjectStorageClient
{
public:
    /// Fills the buffer and returns how much it wrote, 0 at the end.
    using Source = std::function<std::size_t(char* buffer, std::size_t size)>;
    using Progress = std::function<void(std::int64_t transferred)>;

    ObjectStorageClient(std::string endpoint, std::string accessKeyId, std::string accessKeySecret);

    /// Blocks until the object is stored, on the calling worker thread. Throws `ObjectStorageError` for a
    /// refusal and `std::runtime_error` when the service cannot be reached.
    void PutObject(const std::string& bucket, const std::string& key, Source content, std::int64_t length,
                   Progress progress) const;

    /// False for an endpoint that is no http or https address.
    bool IsUsable() const;

    /// The address of an object; each part of the key is percent-encoded, its "/" kept.
    std::string ObjectUrl(const std::string& bucket, const std::string& key) const;

private:
    std::string m_Endpoint;
    std::string m_AccessKeyId;
    std::string m_AccessKeySecret;
};

} // namespace Orvane
