#pragma once

#include "engine/net/Http.h"

#include <array>
#include <chrono>
#include <curl/curl.h>

namespace Orvane::Engine
{

/// One request as a libcurl handle. Private to the HTTP client.
class HttpTransfer
{
public:
    HttpTransfer(HttpRequest request, Http::Progress progress);
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer();

    CURL* Handle() const { return m_Handle; }

    /// False for a request that must not be sent.
    bool IsValid() const;

    /// The outcome, once libcurl has ended the transfer with `code`.
    HttpResult Conclude(CURLcode code);

private:
    void SetHeaders();
    void SetTimeouts();
    void ReadHeaderLine(std::string_view line);
    bool Receive(std::string_view piece);
    void CheckRedirect();
    bool KeepsUpWithTheFloor(std::int64_t received);
    std::int64_t BodyLimit() const;
    HttpState StateOf(CURLcode code) const;

    static std::size_t OnHeader(char* data, std::size_t, std::size_t size, void* self);
    static std::size_t OnBody(char* data, std::size_t, std::size_t size, void* self);
    static int OnTransferInfo(void* self, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent);
    static std::size_t OnRead(char* buffer, std::size_t, std::size_t size, void* self);
    static int OnSent(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent);
    void SetUpload();

    HttpRequest m_Request;
    Http::Progress m_Progress;
    HttpResponse m_Response;
    std::int64_t m_Received = 0;
    std::size_t m_BodyRead = 0;
    bool m_BodySkipped = false;
    std::exception_ptr m_ReceiverException;
    std::string m_Location; ///< Of the latest response.
    std::string m_Refusal;  ///< Why the client ended the transfer itself.
    HttpFault m_RefusalFault = HttpFault::None;
    HttpSpeedFloor m_Floor;
    std::chrono::steady_clock::time_point m_SpanStart = std::chrono::steady_clock::now();
    std::int64_t m_SpanStartBytes = 0;
    std::array<char, CURL_ERROR_SIZE> m_ErrorText{};
    curl_slist* m_Headers = nullptr;
    CURL* m_Handle;
};

} // namespace Orvane::Engine
