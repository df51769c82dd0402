/*
 * Carries one HTTP request on a libcurl easy handle. The constructor translates the request into
 * options and registers static callbacks that get the object back through a void pointer, so the
 * object must stay at one address while the handle lives. During the transfer the callbacks
 * collect the head and the body, and record a refusal or a caught exception before they tell
 * libcurl to stop. Conclude is called once at the end and turns libcurl's code and those records
 * into an HttpResult, where the records outrank the code.
 */
#include "engine/net/HttpTransfer.h"

#include "engine/base/Console.h"
#include "engine/base/Excerpt.h"
#include "engine/base/Text.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fmt/format.h>
#include <memory>
#include <optional>

namespace Orvane::Engine
{
namespace
{

constexpr const char* Protocols = "http,https";
constexpr const char* SecureProtocols = "https";
constexpr long MaxRedirects = 10;
// In seconds. As milliseconds it is 1e9, which still fits a long of 32 bits.
constexpr double LongestTimeout = 1e6;

bool IsRedirect(long status)
{
    return status >= 300 && status <= 399;
}

std::string InfoText(CURL* handle, CURLINFO info)
{
    const char* text = nullptr;
    curl_easy_getinfo(handle, info, &text);
    return text ? text : "";
}

/// The value of a header line of the name `lowerName`, or nothing.
std::optional<std::string_view> HeaderValue(std::string_view line, std::string_view lowerName)
{
    // Names are compared in lower case because header names ignore case: "Location: /a" asked for
    // as "location" gives "/a".
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || ToLower(line.substr(0, colon)) != lowerName)
        return std::nullopt;
    return Trim(line.substr(colon + 1));
}

/// Where `location` leads from `base`, or an empty text when it leads nowhere.
std::string Resolve(const std::string& base, const std::string& location)
{
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    char* resolved = nullptr;
    // Setting a URL on a handle that already holds one resolves it relative to that one.
    // CURLU_NON_SUPPORT_SCHEME lets a foreign scheme through, so that the refusal in CheckRedirect
    // can name the target.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_URL, location.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
        curl_url_get(url.get(), CURLUPART_URL, &resolved, 0) != CURLUE_OK)
        return "";
    std::string result(resolved);
    curl_free(resolved);
    return result;
}

long ToUnits(float seconds, double unitsPerSecond)
{
    // Rounds up so that a tiny limit does not become 0, which would leave it unset: 0.0004 s is
    // 0.4 ms and gives 1. The cap is applied before the multiplication, so infinity is fine too,
    // and NaN fails the comparison and gives 0.
    return seconds > 0.0f ? std::lround(std::ceil(std::min<double>(seconds, LongestTimeout) * unitsPerSecond))
                          : 0;
}

bool BreaksLine(std::string_view text)
{
    // The explicit length of 3 keeps the zero byte in the set; a plain literal would end before
    // it. A zero byte counts as a break because libcurl takes C strings and would cut the text
    // there.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string MessageOfStatusLine(std::string_view line)
{
    line = line.substr(0, line.find_first_of("\r\n"));
    // Looks for the second space: "HTTP/1.1 404 Not Found" gives "Not Found". A line that ends
    // after the code has no such space and gives an empty text.
    const std::size_t afterCode = line.find(' ', line.find(' ') + 1);
    return afterCode == std::string_view::npos ? "" : Excerpt(line.substr(afterCode + 1));
}

HttpFault FaultOf(CURLcode code)
{
    // Only asked for in the state Error, so timeouts and aborts do not get here. Drive passes
    // CURLE_URL_MALFORMAT for a request that fails IsValid, which makes it an InvalidRequest.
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
    case CURLE_PEER_FAILED_VERIFICATION:
        return HttpFault::Untrusted;
    default:
        return HttpFault::Other;
    }
}

/// The dialog that follows only says that the server cannot be reached: the terminal says why, once a run.
void TellOfRefusedCertificate(const HttpResult& result)
{
    static std::atomic<bool> told = false;
    // The exchange lets one caller through even when transfers on several threads fail at once.
    if (told.exchange(true))
        return;
    const std::string text =
        fmt::format("The certificate of the server of {} was refused: {}. The client trusts "
                    "the certificate authorities of the system's store",
                    Excerpt(result.url), result.error);
    if (Console::IsEnabled())
        Console::Warning(text);
    else
        Console::Notice(text);
}

std::string MessageOf(const std::exception_ptr& exception)
{
    try
    {
        // Rethrowing is the way to read a stored exception. The callbacks here store only what
        // they caught as std::exception, so this catch is enough.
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
    // Asks whether this URL could lead to plain http: a request that starts on https gets https
    // alone for its redirects.
    curl_easy_setopt(m_Handle, CURLOPT_REDIR_PROTOCOLS_STR,
                     Http::MayRedirect(m_Request.url, "http://") ? Protocols : SecureProtocols);
    curl_easy_setopt(m_Handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_Handle, CURLOPT_MAXREDIRS, MaxRedirects);
    // Keeps libcurl from using signals for its timeouts, which do not go together with transfers
    // on several threads.
    curl_easy_setopt(m_Handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_Handle, CURLOPT_FORBID_REUSE, m_Request.keepAlive ? 0L : 1L);
    // libcurl writes its message into this member, and Conclude reads it after the transfer.
    curl_easy_setopt(m_Handle, CURLOPT_ERRORBUFFER, m_ErrorText.data());
    curl_easy_setopt(m_Handle, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(m_Handle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_Handle, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(m_Handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_Handle, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
    curl_easy_setopt(m_Handle, CURLOPT_XFERINFODATA, this);
    // Without this libcurl does not call OnTransferInfo at all, and neither the speed floor nor
    // the sent listener would work.
    curl_easy_setopt(m_Handle, CURLOPT_NOPROGRESS, 0L);
    if (m_Request.method == HttpMethod::Post)
    {
        // The size is given explicitly because the body may contain zero bytes. libcurl does not
        // copy POSTFIELDS, so the body in m_Request has to stay untouched until the transfer ends.
        curl_easy_setopt(m_Handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(m_Request.body.size()));
        curl_easy_setopt(m_Handle, CURLOPT_POSTFIELDS, m_Request.body.data());
    }
    if (m_Request.method == HttpMethod::Put)
        SetUpload();
    // libcurl copies option strings such as this one, so the temporary may go at once.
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
    // An unknown length stays unset, and libcurl then sends the body without announcing its size.
    if (length >= 0)
        curl_easy_setopt(m_Handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(length));
}

std::size_t HttpTransfer::OnRead(char* buffer, std::size_t, std::size_t size, void* self)
{
    auto& transfer = *static_cast<HttpTransfer*>(self);
    try
    {
        // A count larger than the buffer is cut to its size, the most that libcurl accepts.
        if (transfer.m_Request.source)
            return std::min(transfer.m_Request.source(buffer, size), size);
        const std::string& body = transfer.m_Request.body;
        // m_BodyRead never passes the size of the body, so the subtraction cannot wrap. A body of
        // 100 bytes read through a buffer of 64 gives 64, then 36, then 0 for the end.
        const std::size_t count = std::min(size, body.size() - transfer.m_BodyRead);
        std::copy_n(body.data() + transfer.m_BodyRead, count, buffer);
        transfer.m_BodyRead += count;
        return count;
    }
    catch (const std::exception&)
    {
        // An exception must not travel through libcurl's C code. It is kept here and reported by
        // Conclude as a Receiver fault.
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
    // The handle goes first because it still refers to the header list, which libcurl does not
    // copy.
    curl_easy_cleanup(m_Handle);
    curl_slist_free_all(m_Headers);
}

bool HttpTransfer::IsValid() const
{
    // Checked by TransferSet::Drive before any traffic. A line break in a header would end it
    // early and make the rest a header of its own.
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
        add(value.empty() ? name + ";" : fmt::format("{}: {}", name, value));
    // Withdraws the form type that libcurl gives a POST, and below the Expect header, which can
    // hold a body back until the server answers.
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
    // Taken once, so a later SetSpeedFloor leaves this transfer alone.
    m_Floor = Http::SpeedFloor();
    if (m_Floor.bytesPerSecond == 0)
    {
        // With the floor off, less than 1 byte a second over the stall timeout ends the transfer.
        // libcurl reports that as a timeout, not as TooSlow.
        curl_easy_setopt(m_Handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_Handle, CURLOPT_LOW_SPEED_TIME, ToUnits(m_Request.stallTimeout, 1.0));
    }
}

std::int64_t HttpTransfer::BodyLimit() const
{
    return m_Request.bodyLimit > 0 ? m_Request.bodyLimit : Http::BodyLimit();
}

int HttpTransfer::OnTransferInfo(void* self, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
{
    auto& transfer = *static_cast<HttpTransfer*>(self);
    if (transfer.m_Request.method == HttpMethod::Put && transfer.m_Request.sent &&
        OnSent(self, 0, 0, 0, sent) != 0)
        return 1;
    // Sent bytes count as well, or a long upload would look stalled. A result other than 0 makes
    // libcurl end the transfer, and libcurl also calls this while nothing arrives, so silence is
    // noticed.
    return transfer.KeepsUpWithTheFloor(received + sent) ? 0 : 1;
}

bool HttpTransfer::KeepsUpWithTheFloor(std::int64_t received)
{
    if (m_Floor.bytesPerSecond == 0)
        return true;
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - m_SpanStart).count();
    if (seconds < m_Floor.seconds)
        return true;
    // Judges whole spans: 1024 bytes a second over 30 seconds demand 30720 bytes. A span that
    // reaches them starts the next one from zero, so an early burst gives no credit for later.
    if (static_cast<double>(received - m_SpanStartBytes) >= m_Floor.seconds * m_Floor.bytesPerSecond)
    {
        m_SpanStart = now;
        m_SpanStartBytes = received;
        return true;
    }
    // Recorded before the abort, since StateOf would otherwise take the callback's stop for one by
    // the owner.
    m_RefusalFault = HttpFault::TooSlow;
    m_Refusal = fmt::format("{} came slower than {} bytes a second for {} seconds", Excerpt(m_Request.url),
                            m_Floor.bytesPerSecond, m_Floor.seconds);
    return false;
}

std::size_t HttpTransfer::OnHeader(char* data, std::size_t, std::size_t size, void* self)
{
    // libcurl passes one complete header line at a time, line end included.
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
    // Each response of a redirect chain starts with its own status line, so a Location from the
    // previous one must not linger.
    if (line.starts_with("HTTP/"))
    {
        m_Response.statusMessage = MessageOfStatusLine(line);
        m_Location.clear();
    }
    if (const auto location = HeaderValue(line, "location"))
        m_Location = *location;
    const bool headEnds = line == "\r\n" || line == "\n";

    long status = 0;
    curl_off_t length = -1;
    curl_easy_getinfo(m_Handle, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(m_Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    m_Response.status = static_cast<int>(status);
    m_Response.contentLength = length;
    // Waits for the blank line at the end of the head, because the Location header may come
    // anywhere in it.
    if (headEnds && IsRedirect(status))
        CheckRedirect();
}

void HttpTransfer::CheckRedirect()
{
    const std::string from = InfoText(m_Handle, CURLINFO_EFFECTIVE_URL);
    // A 3xx answer without a Location, such as 304, leads nowhere and is an ordinary response.
    if (m_Location.empty())
        return;
    const std::string to = Resolve(from, m_Location);
    if (Http::MayRedirect(from, to))
    {
        Console::Log(fmt::format("HTTP redirect from {} to {}", Excerpt(from), Excerpt(to)));
        return;
    }
    // StateOf makes any recorded refusal an Error, and Conclude then reports this text in place of
    // libcurl's.
    m_RefusalFault = HttpFault::Refused;
    m_Refusal = fmt::format("Refused the HTTP redirect from {} to {}", Excerpt(from), Excerpt(to));
    Console::Warning(m_Refusal);
}

bool HttpTransfer::Receive(std::string_view piece)
{
    // An empty line matches no header, so this call only refreshes the status and the length
    // before they are used below.
    ReadHeaderLine({});
    m_BodySkipped = m_Request.skipBody;
    // Stopping here makes libcurl report a write error. m_BodySkipped tells StateOf to count it as
    // Finished.
    if (m_BodySkipped)
        return false;

    // The body of a failed response does not go to the receiver but is held, so that the caller
    // can read the server's explanation.
    if (m_Request.receiver && m_Response.IsSuccess())
    {
        m_Request.receiver(m_Response, piece);
    }
    else
    {
        const std::int64_t limit = BodyLimit();
        // The announced length refuses a big body at its first piece. The sum covers a length of
        // -1: with a limit of 10 and 8 bytes held, a piece of 3 makes 11 and is refused whole.
        if (m_Response.contentLength > limit || std::ssize(m_Response.body) + std::ssize(piece) > limit)
        {
            m_RefusalFault = HttpFault::TooLarge;
            m_Refusal = fmt::format("The body of {} is longer than the {} bytes that may be held in memory",
                                    Excerpt(m_Request.url), limit);
            return false;
        }
        m_Response.body += piece;
    }

    m_Received += std::ssize(piece);
    m_Progress(m_Received, std::max<std::int64_t>(m_Response.contentLength, 0));
    return true;
}

HttpState HttpTransfer::StateOf(CURLcode code) const
{
    // A source or a listener that throws also ends the transfer through a callback: that is a failure, and
    // only the owner's own stop is an abort.
    if (m_RefusalFault != HttpFault::None || m_ReceiverException)
        return HttpState::Error;
    // Comes after the refusals, so a transfer that libcurl considers complete still fails if one
    // was recorded.
    if (code == CURLE_OK || m_BodySkipped)
        return HttpState::Finished;
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return HttpState::Aborted;
    if (code != CURLE_OPERATION_TIMEDOUT)
        return HttpState::Error;

    // Tells the two timeouts apart: if no byte of a request has gone out, the connection was never
    // ready.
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
        // Moves the response out, so a second call would find it empty.
        result.response = std::move(m_Response);
    }
    else if (m_RefusalFault != HttpFault::None)
    {
        result.fault = m_RefusalFault;
        result.error = m_Refusal;
    }
    else if (m_ReceiverException)
    {
        result.fault = HttpFault::Receiver;
        result.error = MessageOf(m_ReceiverException);
        result.receiverException = m_ReceiverException;
    }
    else
    {
        // Timeouts and aborts carry no fault, since the state already says what happened.
        result.fault = result.state == HttpState::Error ? FaultOf(code) : HttpFault::None;
        // The buffer holds the more exact message but stays empty for some codes, and for requests
        // that Drive ends itself.
        result.error = Excerpt(m_ErrorText[0] ? m_ErrorText.data() : curl_easy_strerror(code));
        if (result.fault == HttpFault::Untrusted)
            TellOfRefusedCertificate(result);
    }
    return result;
}

} // namespace Orvane::Engine
