// Plays the partner services of the booth over HTTP and HTTPS: the deal site (login, code
// check, redemption), the mobile operator's SOAP campaign service, the park operator's
// airline-miles API and the SMS gateway. Answers come from a script file (PartnerScript.h);
// every request is written to a journal, one JSON object per line, before it is answered.

#include "PartnerScript.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <httplib.h>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

const QString SerializationNs = u"http://schemas.microsoft.com/2003/10/Serialization/"_s;
const QString SoapNs = u"http://schemas.xmlsoap.org/soap/envelope/"_s;
// The trailing slash matters: handle() appends the method name directly and compares the whole
// path.
const char *const DealBase = "/WCF/YakalaAPIServices.svc/";

// Appends each entry as one compact JSON line. One instance serves the HTTP and the HTTPS server,
// whose handlers run on several threads, so write() holds the mutex for a whole line and entries
// never interleave.
class Journal
{
public:
    explicit Journal(const QString &path)
        : m_file(path)
    {
        // Append keeps the entries of earlier runs. A failure throws, which main() reports before
        // it ends with status 1.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
            throw std::runtime_error("cannot open the journal " + path.toStdString());
    }

    void write(const QJsonObject &entry)
    {
        std::lock_guard lock(m_mutex);
        m_file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
        // Flushed per entry, so a test can read a request from the journal while the simulator is
        // still running, or after it was killed.
        m_file.flush();
    }

private:
    QFile m_file;
    std::mutex m_mutex;
};

QString fromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QList<QPair<QString, QString>> itemsOf(const QString &encoded)
{
    // QUrlQuery keeps '+' as it stands; the booth encodes blanks as %20.
    return QUrlQuery(encoded).queryItems(QUrl::FullyDecoded);
}

// Pairs in an array rather than an object, because the journal should show the order of the fields
// and repeated names, and an object would lose both.
QJsonArray toJson(const QList<QPair<QString, QString>> &items)
{
    QJsonArray array;
    for (const auto &[name, value] : items)
        array.append(QJsonArray {name, value});
    return array;
}

// The first item of that name wins. A missing item and an empty one both come back as an empty
// string.
QString itemValue(const QList<QPair<QString, QString>> &items, const QString &name)
{
    for (const auto &[key, value] : items) {
        if (key == name)
            return value;
    }
    return {};
}

// Builds the bare "string" element in which the deal and miles answers travel. With withChild the
// text sits in a nested "value" element instead, which is how the "children" fault is made.
std::string xmlString(const QString &text, bool withChild = false, bool declaration = true)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    if (declaration)
        xml.writeStartDocument();
    // Declared before the start element so that the writer attaches it there; otherwise it would
    // invent a prefix for the namespace.
    xml.writeDefaultNamespace(SerializationNs);
    xml.writeStartElement(SerializationNs, u"string"_s);
    if (withChild)
        xml.writeTextElement(SerializationNs, u"value"_s, text);
    else
        xml.writeCharacters(text);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out.toStdString();
}

// Builds a SOAP 1.1 fault; participation() sends it with status 500, as SOAP over HTTP expects.
std::string soapFault(const QString &text)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeNamespace(SoapNs, u"soap"_s);
    xml.writeStartElement(SoapNs, u"Envelope"_s);
    xml.writeStartElement(SoapNs, u"Body"_s);
    xml.writeStartElement(SoapNs, u"Fault"_s);
    // The two fault fields carry no namespace, unlike the elements around them; SOAP 1.1 defines
    // them unqualified.
    xml.writeTextElement(u"faultcode"_s, u"soap:Server"_s);
    xml.writeTextElement(u"faultstring"_s, text);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out.toStdString();
}

// The answer uses the namespace the caller sent, so it fits whichever one the request was written
// in. Without withResult the response element stays empty, which is the "missing-result" fault.
std::string soapResult(const QString &ns, const QString &result, bool withResult)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeNamespace(SoapNs, u"soap"_s);
    xml.writeStartElement(SoapNs, u"Envelope"_s);
    xml.writeStartElement(SoapNs, u"Body"_s);
    xml.writeDefaultNamespace(ns);
    xml.writeStartElement(ns, u"CheckParticipationResponse"_s);
    if (withResult)
        xml.writeTextElement(ns, u"CheckParticipationResult"_s, result);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out.toStdString();
}

// Applies the fault modes every service shares; true when the answer is set.
bool commonFault(const QString &fault, httplib::Response &res)
{
    // The script lock is already released here and the request is in the journal, so only this
    // worker thread waits while others go on answering.
    if (fault == u"silent"_s) {
        // Holds the connection without a word; the process ends before this does.
        std::this_thread::sleep_for(std::chrono::minutes(10));
        res.status = 504;
        return true;
    }
    if (fault == u"http-500"_s) {
        res.status = 500;
        res.set_content("Internal Server Error", "text/plain");
        return true;
    }
    // No status is set here or in the modes below, so the client sees a successful 200 with an
    // unusable body.
    if (fault == u"not-xml"_s) {
        res.set_content("Service Unavailable", "text/plain");
        return true;
    }
    if (fault == u"empty"_s) {
        res.set_content("", "text/plain");
        return true;
    }
    // Larger than any partner answer the booth accepts, with its length announced or sent in
    // chunks without one.
    constexpr size_t oversized = 6 * 1024 * 1024;
    if (fault == u"oversized"_s) {
        res.set_content(std::string(oversized, 'x'), "text/xml");
        return true;
    }
    if (fault == u"oversized-chunked"_s) {
        // httplib calls this repeatedly with the number of bytes sent so far. 6 MB in pieces of 64
        // KB makes 96 chunks; the next call finds offset at the limit and ends the body. A failed
        // write returns false, which stops the transfer when the client has hung up.
        res.set_chunked_content_provider("text/xml", [](size_t offset, httplib::DataSink &sink) {
            if (offset >= oversized) {
                sink.done();
                return true;
            }
            const std::string chunk(64 * 1024, 'x');
            return sink.write(chunk.data(), chunk.size());
        });
        return true;
    }
    // No fault, an unknown name and the modes that depend on the service all end here; the caller
    // deals with the last kind itself.
    return false;
}

// The call as parseSoap() found it. Entry i of names belongs to entry i of values, in document
// order; an empty error means the body could be read.
struct SoapRequest
{
    QString ns;
    QStringList names;
    QStringList values;
    QString error;
};

// Walks the body once and collects the elements inside CheckParticipation. The envelope around it
// is passed over, and participation() decides whether the collected names are the right ones.
SoapRequest parseSoap(const QByteArray &body)
{
    SoapRequest request;
    QXmlStreamReader xml(body);
    bool inCall = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Matched by local name only; the namespace found here becomes the one the parameters
            // must share.
            if (xml.name() == u"CheckParticipation"_s) {
                inCall = true;
                request.ns = xml.namespaceUri().toString();
            } else if (inCall) {
                // The element is still recorded after an error, which keeps names and values the
                // same length.
                if (xml.namespaceUri() != request.ns)
                    request.error
                        = u"element %1 outside the service namespace"_s.arg(xml.name().toString());
                request.names << xml.name().toString();
                // Reads on to the matching end tag, so that tag never reaches the loop. A nested
                // element makes the reader raise an error, which is picked up after the loop.
                request.values << xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == u"CheckParticipation"_s) {
            inCall = false;
        }
    }
    // A reader error replaces a namespace error noted earlier, since what was collected from
    // broken XML is incomplete.
    if (xml.hasError())
        request.error = xml.errorString();
    else if (request.ns.isEmpty())
        request.error = u"no CheckParticipation element"_s;
    return request;
}

// Journals each request, picks the service by path and answers from the script. One instance is
// shared by both servers and their threads; its only state is the script and the journal, and each
// has its own lock, so the handlers need no further locking.
class Simulator
{
public:
    Simulator(const QString &scriptPath, const QString &journalPath)
        : m_script(scriptPath)
        , m_journal(journalPath)
    {
    }

    // Sends GET and POST on any path through handle(), unknown paths included. A method without a
    // handler, such as PUT, is answered by httplib itself and leaves no journal entry.
    void serve(httplib::Server &server, const QString &scheme)
    {
        // The scheme is copied because the handler outlives this call. It also keeps this, so the
        // simulator must live as long as the server.
        const auto handler = [this, scheme](const httplib::Request &req, httplib::Response &res) {
            handle(scheme, req, res);
        };
        server.Get(".*", handler);
        server.Post(".*", handler);
    }

private:
    void handle(const QString &scheme, const httplib::Request &req, httplib::Response &res)
    {
        const QString path = fromStd(req.path);
        // The target is the request line as sent, while req.path is already decoded. Cutting the
        // query from the target lets the journal show the client's own escaping: "?tk=a%20b" gives
        // rawQuery "tk=a%20b" and query [["tk","a b"]].
        const std::string &target = req.target;
        const auto mark = target.find('?');
        const QString rawQuery
            = mark == std::string::npos ? QString() : fromStd(target.substr(mark + 1));
        const QByteArray body = QByteArray::fromStdString(req.body);
        const auto query = itemsOf(rawQuery);
        const QString contentType = fromStd(req.get_header_value("Content-Type"));

        QJsonObject entry {{u"scheme"_s, scheme}, {u"method"_s, fromStd(req.method)},
            {u"path"_s, path}, {u"rawQuery"_s, rawQuery}, {u"query"_s, toJson(query)},
            {u"contentType"_s, contentType},
            {u"soapAction"_s, fromStd(req.get_header_value("SOAPAction"))},
            {u"body"_s, QString::fromUtf8(body)}};
        // Compared as a prefix because a charset may follow the type.
        if (contentType.startsWith(u"application/x-www-form-urlencoded"_s) && !body.isEmpty())
            entry.insert(u"form"_s, toJson(itemsOf(QString::fromUtf8(body))));
        // Logged before the routing, so requests that end in 404 or are held by the "silent" fault
        // are recorded as well.
        m_journal.write(entry);

        const QString deal = QString::fromLatin1(DealBase);
        // Paths are compared whole and with case. Only the SMS gateway also looks at the method,
        // so a GET there falls through to 404.
        if (path == deal + u"LoginXML"_s)
            login(res);
        else if (path == deal + u"CheckOrderCodeXml"_s)
            check(query, res);
        else if (path == deal + u"RedeemOrderCode"_s)
            redeem(query, res);
        else if (path == u"/AveaAvantaj/WS/PROD/Avantaj.asmx"_s
            || path == u"/AveaAvantaj/WS/Avantaj.asmx"_s)
            participation(req, body, res);
        else if (path == u"/MilesAndSmiles/GeneratePromo"_s)
            miles(query, res);
        else if (path == u"/xml/process.aspx"_s && req.method == "POST")
            sms(contentType, body, res);
        else {
            res.status = 404;
            res.set_content("Not Found", "text/plain");
        }
    }

    // Common end of login, check and redeem. The shared faults go first because they replace the
    // whole response; the two handled here keep the XML form and spoil only its content. Any other
    // fault name gets the normal answer.
    void dealAnswer(const QJsonObject &service, const QString &value, httplib::Response &res)
    {
        const QString fault = service.value(u"fault"_s).toString();
        if (commonFault(fault, res))
            return;
        if (fault == u"children"_s)
            res.set_content(xmlString(value, true), "application/xml; charset=utf-8");
        else if (fault == u"non-numeric"_s)
            res.set_content(xmlString(u"tamam"_s), "application/xml; charset=utf-8");
        else
            res.set_content(xmlString(value), "application/xml; charset=utf-8");
    }

    void login(httplib::Response &res)
    {
        const QJsonObject service = m_script.service(u"login"_s);
        // The quotes are part of the token text, so a client receives them inside the XML element.
        dealAnswer(service, service.value(u"answer"_s).toString(u"\"sim-token\""_s), res);
    }

    // Looks in three places: the key under "answers", then the script's "default", then def. With
    // an empty script check() therefore answers -204 and redeem() answers 1.
    QString answerFor(const QJsonObject &service, const QString &key, const QString &def)
    {
        const QJsonValue value = service.value(u"answers"_s).toObject().value(key);
        // Only a missing key falls back to the script's default. A key set to null or true counts
        // as present and ends in def.
        const QJsonValue chosen = value.isUndefined() ? service.value(u"default"_s) : value;
        // Lets the script write 16 as well as "16". A number that is no whole int, such as 2.5,
        // becomes "0".
        if (chosen.isDouble())
            return QString::number(chosen.toInt());
        return chosen.isString() ? chosen.toString() : def;
    }

    void check(const QList<QPair<QString, QString>> &query, httplib::Response &res)
    {
        const QJsonObject service = m_script.service(u"check"_s);
        // dealID=12 and orderCode=AB look up "12/AB"; a parameter left out leaves its side of the
        // slash empty.
        const QString key = itemValue(query, u"dealID"_s) + u'/' + itemValue(query, u"orderCode"_s);
        dealAnswer(service, answerFor(service, key, u"-204"_s), res);
    }

    void redeem(const QList<QPair<QString, QString>> &query, httplib::Response &res)
    {
        const QJsonObject service = m_script.service(u"redeem"_s);
        dealAnswer(service, answerFor(service, itemValue(query, u"orderCode"_s), u"1"_s), res);
    }

    // Checks the request as strictly as a SOAP server would before it consults the script. Each
    // check runs only while refusal is empty, so the first problem found is the one reported.
    void participation(const httplib::Request &req, const QByteArray &body, httplib::Response &res)
    {
        const QJsonObject service = m_script.service(u"participation"_s);
        const QString fault = service.value(u"fault"_s).toString();
        if (commonFault(fault, res))
            return;
        const SoapRequest call = parseSoap(body);
        QString refusal = call.error;
        const QStringList expected {u"SecurityCode"_s, u"Msisdn"_s, u"KeyText"_s, u"ConfirmSale"_s};
        // Compares number, order and spelling at once. The fixed positions read from call.values
        // further down rely on this check having passed.
        if (refusal.isEmpty() && call.names != expected)
            refusal = u"expected the elements %1, got %2"_s.arg(
                expected.join(u','), call.names.join(u','));
        const QString action = fromStd(req.get_header_value("SOAPAction"));
        // The header must hold the quotes too, and nothing is put between namespace and method:
        // for the namespace urn:x/ it has to be "urn:x/CheckParticipation".
        if (refusal.isEmpty() && action != u'"' + call.ns + u"CheckParticipation\""_s)
            refusal = u"Server did not recognize the value of HTTP Header SOAPAction: "_s + action;
        if (refusal.isEmpty()
            && !fromStd(req.get_header_value("Content-Type"))
                    .contains(u"utf-8"_s, Qt::CaseInsensitive))
            refusal = u"the request does not announce UTF-8"_s;
        // Set last and without a condition, so the scripted fault also replaces the reason for a
        // malformed request.
        if (fault == u"soap-fault"_s)
            refusal = u"Sunucu geçici olarak hizmet veremiyor"_s;
        if (!refusal.isEmpty()) {
            res.status = 500;
            res.set_content(soapFault(refusal), "text/xml; charset=utf-8");
            return;
        }
        QString result;
        const QString expectedCode = service.value(u"securityCode"_s).toString();
        // A script without a securityCode accepts any code. Position 0 is the code; 1 and 2 are
        // the Msisdn and KeyText that form the lookup key.
        if (!expectedCode.isEmpty() && call.values.at(0) != expectedCode)
            result = u"5"_s;
        else
            result = answerFor(service, call.values.at(1) + call.values.at(2), u"6"_s);
        // Overrides the looked-up result, the "5" for a wrong code included.
        if (fault == u"non-numeric"_s)
            result = u"on altı"_s;
        // This fault drops the SOAP envelope as well and sends the bare element with a nested
        // child.
        if (fault == u"children"_s)
            res.set_content(xmlString(result, true), "text/xml; charset=utf-8");
        else
            res.set_content(soapResult(call.ns, result, fault != u"missing-result"_s),
                "text/xml; charset=utf-8");
    }

    // Knows only the shared faults; a mode such as "children" is ignored here and the normal
    // answer goes out.
    void miles(const QList<QPair<QString, QString>> &query, httplib::Response &res)
    {
        const QJsonObject service = m_script.service(u"miles"_s);
        const QString fault = service.value(u"fault"_s).toString();
        if (commonFault(fault, res))
            return;
        const QString text = answerFor(service, itemValue(query, u"tk"_s), u"Kod tanımlı değil"_s);
        // The API answers with the bare element, no XML declaration.
        res.set_content(xmlString(text, false, false), "application/xml; charset=utf-8");
    }

    // The gateway takes its fields in a fixed order, knows one account when the script names
    // it and refuses anything else with status 400 and the reason, never echoing the password.
    static QString smsRefusal(const QString &contentType, const QByteArray &body,
        const QJsonObject &account)
    {
        if (!contentType.startsWith(u"application/x-www-form-urlencoded"_s))
            return u"the request is not a form POST"_s;
        const auto form = itemsOf(QString::fromUtf8(body));
        QStringList names;
        for (const auto &[name, value] : form)
            names << name;
        const QStringList expected {u"Command"_s, u"PlatformID"_s, u"ChannelCode"_s,
            u"UserName"_s, u"PassWord"_s, u"Mesgbody"_s, u"Numbers"_s, u"Type"_s,
            u"Originator"_s};
        // Equal lists mean each field is there exactly once and in order, so the lookups below
        // cannot meet a missing or repeated name.
        if (names != expected)
            return u"expected the fields %1, got %2"_s.arg(expected.join(u','), names.join(u','));
        if (itemValue(form, u"Command"_s) != u"0"_s || itemValue(form, u"PlatformID"_s) != u"1"_s
            || itemValue(form, u"Type"_s) != u"1"_s)
            return u"unknown Command, PlatformID or Type"_s;
        // Only the keys the script's account holds are compared, so without an account any login
        // passes. The reason names the field and not its value.
        for (const QString &key : {u"UserName"_s, u"PassWord"_s, u"ChannelCode"_s}) {
            if (account.contains(key) && account.value(key).toString() != itemValue(form, key))
                return u"account refused (%1)"_s.arg(key);
        }
        const QString numbers = itemValue(form, u"Numbers"_s);
        // Takes one number of 10 to 12 digits; a plus sign or a list with commas is refused.
        static const QRegularExpression number(u"^[0-9]{10,12}$"_s);
        if (!number.match(numbers).hasMatch())
            return u"invalid number: "_s + numbers;
        if (itemValue(form, u"Mesgbody"_s).isEmpty() || itemValue(form, u"Originator"_s).isEmpty())
            return u"empty Mesgbody or Originator"_s;
        // An empty reason means the form is accepted.
        return {};
    }

    // Shared faults come before the form check, so a scripted outage also hits a request that
    // would have been refused.
    void sms(const QString &contentType, const QByteArray &body, httplib::Response &res)
    {
        const QJsonObject service = m_script.service(u"sms"_s);
        if (commonFault(service.value(u"fault"_s).toString(), res))
            return;
        const QString refusal
            = smsRefusal(contentType, body, service.value(u"account"_s).toObject());
        if (!refusal.isEmpty()) {
            res.status = 400;
            res.set_content((u"ERR: "_s + refusal).toStdString(), "text/plain; charset=utf-8");
            return;
        }
        res.set_content(service.value(u"answer"_s).toString(u"ID:1"_s).toStdString(),
            "text/plain; charset=utf-8");
    }

    PartnerScript m_script;
    Journal m_journal;
};

// A port as given on the command line: a whole number from 0 to 65535, nothing else.
std::optional<int> portOf(const std::string &text)
{
    // Five digits at most keep std::stoi from overflowing, and the digit test rules out signs and
    // blanks. "70000" passes both and is refused by the range check below.
    if (text.empty() || text.size() > 5
        || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const int port = std::stoi(text);
    return port <= 65535 ? std::optional<int>(port) : std::nullopt;
}

// Returns the status so that main() can leave with it: 2 for a wrong command line, against 1 for a
// failure while starting.
int usage()
{
    std::cerr << "usage: partner-sim --script FILE --journal FILE [--http-port N]\n"
                 "                   [--https-port N --cert PEM --key PEM] [--host ADDRESS]\n"
                 "Port 0 picks a free port; the ports are printed when the services listen.\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::string script, journal, cert, key, host = "127.0.0.1";
    // -1 means the service was not asked for; 0 cannot serve for that because it requests a free
    // port.
    int httpPort = -1, httpsPort = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so a last argument standing alone, --help included, ends in
        // the usage text.
        if (i + 1 >= argc)
            return usage();
        const std::string value = argv[++i];
        if (arg == "--script")
            script = value;
        else if (arg == "--journal")
            journal = value;
        else if (arg == "--http-port" || arg == "--https-port") {
            const std::optional<int> port = portOf(value);
            if (!port) {
                std::cerr << "partner-sim: " << arg << " needs a port from 0 to 65535, not \""
                          << value << "\"\n";
                return usage();
            }
            (arg == "--http-port" ? httpPort : httpsPort) = *port;
        } else if (arg == "--cert")
            cert = value;
        else if (arg == "--key")
            key = value;
        else if (arg == "--host")
            host = value;
        else
            return usage();
    }
    // Script, journal and at least one port are required, and HTTPS also needs its certificate and
    // key.
    if (script.empty() || journal.empty() || (httpPort < 0 && httpsPort < 0)
        || (httpsPort >= 0 && (cert.empty() || key.empty())))
        return usage();

    try {
        // Opens the journal, so an unusable path fails before any port is bound. Declared ahead of
        // the servers because their handlers point to it.
        Simulator simulator(QString::fromStdString(script), QString::fromStdString(journal));
        std::unique_ptr<httplib::Server> http;
        std::unique_ptr<httplib::SSLServer> https;
        std::vector<std::thread> threads;

        // Evens out the two httplib calls, one returning a port and the other a bool: the result
        // is the bound port, or -1 on failure.
        const auto bind = [&host](httplib::Server &server, int port) {
            return port == 0 ? server.bind_to_any_port(host)
                             : (server.bind_to_port(host, port) ? port : -1);
        };
        // The order counts: handlers are registered before the port is bound, and the accepting
        // thread starts last, so no connection meets a server without handlers.
        const auto start = [&](httplib::Server &server, int port, const char *scheme) {
            simulator.serve(server, QString::fromLatin1(scheme));
            const int bound = bind(server, port);
            if (bound < 0) {
                std::cerr << "cannot listen on " << host << ':' << port << '\n';
                return false;
            }
            // Prints the bound port, the only way to learn it when 0 was given; std::endl flushes,
            // so a script reading through a pipe sees it at once.
            std::cout << scheme << " listening on " << host << ':' << bound << std::endl;
            // The reference leads to the server object owned by http or https, so it stays valid
            // after this lambda returns.
            threads.emplace_back([&server] { server.listen_after_bind(); });
            return true;
        };
        if (httpPort >= 0) {
            http = std::make_unique<httplib::Server>();
            if (!start(*http, httpPort, "http"))
                return 1;
        }
        if (httpsPort >= 0) {
            https = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
            // The constructor does not throw for a bad certificate or key, so the result has to be
            // asked for.
            if (!https->is_valid()) {
                std::cerr << "cannot load the certificate " << cert << " or the key " << key
                          << '\n';
                return 1;
            }
            if (!start(*https, httpsPort, "https"))
                return 1;
        }
        // Printed once, after every requested service is bound, so a test can wait for this line
        // before it connects.
        std::cout << "ready" << std::endl;
        // Nothing here stops the servers, so the process normally stays in the first join until it
        // is ended from outside.
        for (auto &thread : threads)
            thread.join();
    } catch (const std::exception &error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
