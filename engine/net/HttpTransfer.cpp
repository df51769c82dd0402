#include "engine/net/HttpTransfer.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Orvane::Engine
{
namespace
{

constexpr const char* Protocols = "http,https";
constexpr long MaxRedirects = 10;
constexpr double LongestTimeout = 1e6;

/// Bounds what a server that never stops can cost. Larger bodies go through a receiver.
constexpr std::size_t MaxBodyInMemory = std::size_t{1} << 30;

long ToUnits(float seconds, double unitsPerSecond)
{
    return seconds > 0.0f ? std::lround(std::ceil(std::min<double>(seconds, LongestTimeout) * unitsPerSecond))
                          : 0;
}

bool BreaksLine(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string MessageOfStatusLine(std::string_view line)
{
    line = line.substr(0, line.find_first_of("\r\n"));
    const std::size_t afterCode = line.find(' ', line.find(' ') + 1);
    return std::string(afterCode == std::string_view::npos ? "" : line.substr(afterCode + 1));
}

HttpFault FaultOf(CURLcode code)
{
    switch (code)
    {
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpFault::InvalidRequest;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpFault::Unreachable;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return HttpFault::CutOff;
    default:
        return HttpFault::Other;
    }
}

std::string MessageOf(const std::exception_ptr& exception)
{
    try
    {
        std::rethrow_exception(exception);
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
}

} // namespace

HttpTransfer::HttpTransfer(HttpRequest request, Http::Progress progress)
    : m_Request(std::move(request)), m_Progress(std::move(progress)), m_Handle(curl_easy_init())
{
    curl_easy_setopt(m_Handle, CURLOPT_URL, m_Request.url.c_str());
    curl_easy_setopt(m_Handle, CURLOPT_PROTOCOLS_STR, Protocols);
    curl_easy_setopt(m_Handle, CURLOPT_REDIR_PROTOCOLS_STR, Protocols);
    curl_easy_setopt(m_Handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_Handle, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(m_Handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_Handle, CURLOPT_FORBID_REUSE, m_Request.keepAlive ? 0L : 1L);
    curl_easy_setopt(m_Handle, CURLOPT_ERRORBUFFER, m_ErrorText.data());
    curl_easy_setopt(m_Handle, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(m_Handle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_Handle, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(m_Handle, CURLOPT_WRITEDATA, this);
    if (m_Request.method == HttpMethod::Post)
    {
        curl_easy_setopt(m_Handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(m_Request.body.size()));
        curl_easy_setopt(m_Handle, CURLOPT_POSTFIELDS, m_Request.body.data());
    }
    if (m_Request.method == HttpMethod::Put)
        SetUpload();
    if (const auto& range = m_Request.range)
        curl_easy_setopt(m_Handle, CURLOPT_RANGE, fmt::format("{}-{}", range->first, range->last).c_str());
    SetHeaders();
    SetTimeouts();
}

void HttpTransfer::SetUpload()
{
    curl_easy_setopt(m_Handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_Handle, CURLOPT_READFUNCTION, &OnRead);
    curl_easy_setopt(m_Handle, CURLOPT_READDATA, this);
    const std::int64_t length =
        m_Request.source ? m_Request.sourceLength : static_cast<std::int64_t>(m_Request.body.size());
    if (length >= 0)
        curl_easy_setopt(m_Handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(length));
    if (m_Request.sent)
    {
        curl_easy_setopt(m_Handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_Handle, CURLOPT_XFERINFOFUNCTION, &OnSent);
        curl_easy_setopt(m_Handle, CURLOPT_XFERINFODATA, this);
    }
}

std::size_t HttpTransfer::OnRead(char* buffer, std::size_t, std::size_t size, void* self)
{
    auto& transfer = *static_cast<HttpTransfer*>(self);
    try
    {
        if (transfer.m_Request.source)
            return std::min(transfer.m_Request.source(buffer, size), size);
        const std::string& body = transfer.m_Request.body;
        const std::size_t count = std::min(size, body.size() - transfer.m_BodyRead);
        std::copy_n(body.data() + transfer.m_BodyRead, count, buffer);
        transfer.m_BodyRead += count;
        return count;
    }
    catch (const std::exception&)
    {
        transfer.m_ReceiverException = std::current_exception();
        return CURL_READFUNC_ABORT;
    }
}

int HttpTransfer::OnSent(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent)
{
    auto& transfer = *static_cast<HttpTransfer*>(self);
    try
    {
        transfer.m_Request.sent(static_cast<std::int64_t>(sent));
    }
    catch (const std::exception&)
    {
        transfer.m_ReceiverException = std::current_exception();
        return 1;
    }
    return 0;
}

HttpTransfer::~HttpTransfer()
{
    curl_easy_cleanup(m_Handle);
    curl_slist_free_all(m_Headers);
}

bool HttpTransfer::IsValid() const
{
    return m_Request.url.find("://") != std::string::npos && !BreaksLine(m_Request.url) &&
           std::ranges::none_of(m_Request.headers, [](const HttpHeader& header) {
               return BreaksLine(header.name) || BreaksLine(header.value);
           });
}

void HttpTransfer::SetHeaders()
{
    const auto add = [this](const std::string& line) {
        m_Headers = curl_slist_append(m_Headers, line.c_str());
    };

    // To libcurl "Name;" is an empty header, and "Name:" withdraws one that it would add by itself.
    for (const auto& [name, value] : m_Request.headers)
        add(value.empty() ? name + ";" : name + ": " + value);
    add("Content-Type:");
    add("Expect:");
    if (m_Request.disableCache)
        add("Cache-Control: no-cache");
    if (!m_Request.keepAlive)
        add("Connection: close");
    curl_easy_setopt(m_Handle, CURLOPT_HTTPHEADER, m_Headers);
}

void HttpTransfer::SetTimeouts()
{
    curl_easy_setopt(m_Handle, CURLOPT_CONNECTTIMEOUT_MS, ToUnits(m_Request.connectTimeout, 1000.0));
    curl_easy_setopt(m_Handle, CURLOPT_TIMEOUT_MS, ToUnits(m_Request.timeout, 1000.0));
    curl_easy_setopt(m_Handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_Handle, CURLOPT_LOW_SPEED_TIME, ToUnits(m_Request.stallTimeout, 1.0));
}

std::size_t HttpTransfer::OnHeader(char* data, std::size_t, std::size_t size, void* self)
{
    static_cast<HttpTransfer*>(self)->ReadHeaderLine({data, size});
    return size;
}

std::size_t HttpTransfer::OnBody(char* data, std::size_t, std::size_t size, void* self)
{
    auto& transfer = *static_cast<HttpTransfer*>(self);
    try
    {
        return transfer.Receive({data, size}) ? size : CURL_WRITEFUNC_ERROR;
    }
    catch (const std::exception&)
    {
        transfer.m_ReceiverException = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
}

void HttpTransfer::ReadHeaderLine(std::string_view line)
{
    if (line.starts_with("HTTP/"))
        m_Response.statusMessage = MessageOfStatusLine(line);

    long status = 0;
    curl_off_t length = -1;
    curl_easy_getinfo(m_Handle, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(m_Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    m_Response.status = static_cast<int>(status);
    m_Response.contentLength = length;
}

bool HttpTransfer::Receive(std::string_view piece)
{
    ReadHeaderLine({});
    m_BodySkipped = m_Request.skipBody;
    if (m_BodySkipped)
        return false;

    if (m_Request.receiver && m_Response.IsSuccess())
        m_Request.receiver(m_Response, piece);
    else if (m_Response.body.size() + piece.size() <= MaxBodyInMemory)
        m_Response.body += piece;
    else
        throw std::length_error("The response is too large to be held in memory");

    m_Received += std::ssize(piece);
    m_Progress(m_Received, std::max<std::int64_t>(m_Response.contentLength, 0));
    return true;
}

HttpState HttpTransfer::StateOf(CURLcode code) const
{
    if (code == CURLE_OK || m_BodySkipped)
        return HttpState::Finished;
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return HttpState::Aborted;
    if (code != CURLE_OPERATION_TIMEDOUT)
        return HttpState::Error;

    long bytesSent = 0;
    curl_easy_getinfo(m_Handle, CURLINFO_REQUEST_SIZE, &bytesSent);
    return bytesSent > 0 ? HttpState::TimedOut : HttpState::ConnectionTimedOut;
}

HttpResult HttpTransfer::Conclude(CURLcode code)
{
    HttpResult result;
    result.url = m_Request.url;
    result.state = StateOf(code);
    if (result.state == HttpState::Finished)
    {
        result.response = std::move(m_Response);
    }
    else if (m_ReceiverException)
    {
        result.fault = HttpFault::Receiver;
        result.error = MessageOf(m_ReceiverException);
        result.receiverException = m_ReceiverException;
    }
    else
    {
        result.fault = result.state == HttpState::Error ? FaultOf(code) : HttpFault::None;
        result.error = m_ErrorText[0] ? m_ErrorText.data() : curl_easy_strerror(code);
    }
    return result;
}

} // namespace Orvane::Engine
