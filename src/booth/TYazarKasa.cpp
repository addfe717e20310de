/*
 * Sends register operations as numbered JSON lines over one TCP socket and waits for each answer
 * in a local event loop. Requests other than Baglan pass through call, which demands an open
 * connection, and then exchange, which writes the line, waits and has the answer parsed. Baglan
 * creates the socket and goes to exchange directly. A failure inside exchange ends in fail, which
 * drops the socket before it throws, so Baglan has to succeed again before the next request.
 */
#include "booth/TYazarKasa.h"

#include "booth/YazarKasaSatiri.h"
#include "data/NeskError.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QLocale>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// No answer of the protocol comes near this; a service that sends more is not one.
constexpr qint64 MaxAnswerLength = 1 << 20;

const QString BaglantiKurulamadi = u"Bağlantı Kurulamadı. Hata: "_s;

// QTimer takes an int while the remaining time is 64 bits wide, so a very long wait is capped
// instead of overflowing, and a negative value becomes 0.
int remainingMs(const QDeadlineTimer &deadline)
{
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
}

} // namespace

TYazarKasa::TYazarKasa(std::chrono::milliseconds timeout, std::chrono::milliseconds kapanisTimeout)
    : m_timeout(timeout)
    , m_kapanisTimeout(kapanisTimeout)
{
}

TYazarKasa::~TYazarKasa() = default;

double TYazarKasa::wireAmount(float amount)
{
    char text[64];
    // to_chars picks the shortest text for the float, and from_chars reads that text with double
    // precision. Assigning the float to a double directly would carry its binary rounding error
    // into the JSON.
    const auto written = std::to_chars(std::begin(text), std::end(text), amount);
    double value = 0;
    std::from_chars(text, written.ptr, value);
    return value;
}

YazarKasaCevap TYazarKasa::Baglan(const QString &IpAdres, int Port, const QString &TerminalNo)
{
    // Checked here although BaglantiyiKes checks too, so that the error names Baglan. It stands
    // outside the try: a call made during another wait throws and does not come back as a false
    // flag.
    checkIdle(u"Baglan"_s);
    BaglantiyiKes();
    if (IpAdres.trimmed().isEmpty())
        return {-1, false, BaglantiKurulamadi + u"yazarkasa adresi (IP) tanımlı değil."_s};
    if (Port < 1 || Port > 65535)
        return {-1, false, BaglantiKurulamadi + u"geçersiz port %1."_s.arg(Port)};

    // One deadline covers both the connection and the first answer: with 5000 ms, a connection
    // that takes 2000 ms leaves 3000 ms for the reply.
    const QDeadlineTimer deadline(m_timeout);
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(IpAdres.trimmed(), quint16(Port));
    if (!waitUntil(
            [this] { return m_socket->state() == QAbstractSocket::ConnectedState; }, deadline)) {
        // A socket that is back to unconnected failed with an error of its own; in another state
        // it merely ran out of time. The text has to be taken before the reset destroys the
        // socket.
        const QString reason = m_socket->state() == QAbstractSocket::UnconnectedState
            ? socketErrorText()
            : u"yazarkasa servisine %1 saniye içinde ulaşılamadı"_s.arg(seconds(m_timeout));
        m_socket.reset();
        return {-1, false, BaglantiKurulamadi + reason};
    }
    try {
        const YazarKasaCevap cevap = exchange(u"Baglan"_s,
            {{u"IpAdres"_s, IpAdres}, {u"Port"_s, Port}, {u"TerminalNo"_s, TerminalNo}}, m_timeout,
            deadline);
        // A register that refuses keeps no connection here, so later calls see "not connected";
        // its code and message still reach the caller.
        if (!cevap.Basarili)
            BaglantiyiKes();
        return cevap;
    } catch (const NeskError &e) {
        // fail has already dropped the socket, so there is nothing left to close.
        return {-1, false, BaglantiKurulamadi + e.text()};
    }
}

void TYazarKasa::BaglantiyiKes()
{
    checkIdle(u"BaglantiyiKes"_s);
    if (!m_socket)
        return;
    m_socket->disconnectFromHost();
    // disconnectFromHost lets unsent bytes go out first and can leave the socket closing; abort
    // ends it at once.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    m_socket.reset();
}

YazarKasaCevap TYazarKasa::BaglantiDurumu()
{
    checkIdle(u"BaglantiDurumu"_s);
    // Being unconnected is an ordinary answer to this question, so it is tested before call, which
    // would throw.
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return {-1, false, u"Bağlı değil"_s};
    try {
        return call(u"BaglantiDurumu"_s);
    } catch (const NeskError &e) {
        return {-1, false, e.text()};
    }
}

YazarKasaCevap TYazarKasa::KasiyerGiris(int KasiyerKodu, const QString &Sifresi)
{
    return call(u"KasiyerGiris"_s, {{u"KasiyerKodu"_s, KasiyerKodu}, {u"Sifresi"_s, Sifresi}});
}

YazarKasaCevap TYazarKasa::DurumKontrol()
{
    return call(u"DurumKontrol"_s);
}

YazarKasaCevap TYazarKasa::FisBaslat()
{
    return call(u"FisBaslat"_s);
}

YazarKasaCevap TYazarKasa::SatisYap(int plu, float adet, float fiyat)
{
    return call(u"SatisYap"_s,
        {{u"plu"_s, plu}, {u"adet"_s, wireAmount(adet)}, {u"fiyat"_s, wireAmount(fiyat)}});
}

YazarKasaCevap TYazarKasa::FisiKapat(bool slipKopyasi)
{
    return call(u"FisiKapat"_s, {{u"slipKopyasi"_s, slipKopyasi}}, m_kapanisTimeout);
}

YazarKasaCevap TYazarKasa::FisiIptalEt()
{
    return call(u"FisiIptalEt"_s);
}

YazarKasaCevap TYazarKasa::Odeme(int OdemeTipi, float Tutar)
{
    return call(u"Odeme"_s, {{u"OdemeTipi"_s, OdemeTipi}, {u"Tutar"_s, wireAmount(Tutar)}});
}

YazarKasaCevap TYazarKasa::XRaporu()
{
    return call(u"XRaporu"_s, {}, m_kapanisTimeout);
}

YazarKasaCevap TYazarKasa::ZRaporu()
{
    return call(u"ZRaporu"_s, {}, m_kapanisTimeout);
}

YazarKasaCevap TYazarKasa::EBelge(int docType, const QString &text)
{
    return call(u"EBelge"_s, {{u"docType"_s, docType}, {u"text"_s, text}});
}

YazarKasaCevap TYazarKasa::call(const QString &op, const QJsonObject &args)
{
    return call(op, args, m_timeout);
}

YazarKasaCevap TYazarKasa::call(
    const QString &op, const QJsonObject &args, std::chrono::milliseconds timeout)
{
    // The idle check must come before the reset below: a waiting waitUntil still uses the socket
    // that the reset would destroy.
    checkIdle(op);
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        m_socket.reset();
        throw NeskError(u"Yazarkasaya bağlı değil (%1). Önce yazarkasaya bağlanın."_s.arg(op));
    }
    return exchange(op, args, timeout, QDeadlineTimer(timeout));
}

YazarKasaCevap TYazarKasa::exchange(const QString &op, const QJsonObject &args,
    std::chrono::milliseconds timeout, const QDeadlineTimer &deadline)
{
    // The counter runs on across reconnections, starting at 1, so a number is not used again on a
    // new connection.
    const qint64 id = ++m_lastId;
    const QJsonObject request {{u"id"_s, id}, {u"op"_s, op}, {u"args"_s, args}};
    // Compact JSON contains no raw line break, so the newline appended here is the only one and
    // marks the end of the request.
    m_socket->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    const bool answered = waitUntil(
        [this] { return m_socket->canReadLine() || m_socket->bytesAvailable() > MaxAnswerLength; },
        deadline);
    if (!answered) {
        // A socket that is still connected means silence. The timeout parameter serves only this
        // message; the deadline governs the wait.
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            fail(op, u"yazarkasa servisi %1 saniye içinde cevap vermedi"_s.arg(seconds(timeout)));
        fail(op, socketErrorText());
    }
    // The wait ended without a complete line, so the length limit was what stopped it.
    if (!m_socket->canReadLine())
        fail(op, u"cevap satırı çok uzun"_s);

    auto answer = YazarKasaSatiri::oku(m_socket->readLine(), id);
    if (const QString *fault = std::get_if<QString>(&answer))
        fail(op, *fault);
    return std::get<YazarKasaCevap>(std::move(answer));
}

void TYazarKasa::fail(const QString &op, const QString &reason)
{
    // abort discards whatever is still buffered. Callers build the reason beforehand, because
    // socketErrorText needs the socket.
    if (m_socket)
        m_socket->abort();
    m_socket.reset();
    throw NeskError(u"Yazarkasa hatası (%1): %2"_s.arg(op, reason));
}

QString TYazarKasa::socketErrorText() const
{
    switch (m_socket->error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return u"yazarkasa servisi bağlantıyı reddetti"_s;
    case QAbstractSocket::RemoteHostClosedError:
        return u"yazarkasa servisi bağlantıyı kapattı"_s;
    case QAbstractSocket::HostNotFoundError:
        return u"yazarkasa adresi bulunamadı"_s;
    default:
        return m_socket->errorString();
    }
}

// The signals and the timer only wake the loop; what counts is the test of done on each pass, so
// half a line simply leads to another wait. done is tested before the deadline and the socket
// state, so an answer that arrives together with the disconnect is still accepted.
bool TYazarKasa::waitUntil(const std::function<bool()> &done, const QDeadlineTimer &deadline)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTcpSocket *socket = m_socket.get();
    QObject::connect(socket, &QAbstractSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(socket, &QIODevice::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(socket, &QAbstractSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    m_waiting = true;
    // The guard clears the flag on each way out, exceptions included; a flag left set would make
    // checkIdle refuse all later calls.
    const auto idle = qScopeGuard([this] { m_waiting = false; });
    while (!done()) {
        if (deadline.hasExpired() || socket->state() == QAbstractSocket::UnconnectedState)
            return false;
        timer.start(remainingMs(deadline));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

void TYazarKasa::checkIdle(const QString &op) const
{
    if (m_waiting)
        throw NeskError(u"Yazarkasa hatası (%1): yazarkasa önceki işlemi bekliyor."_s.arg(op));
}

QString TYazarKasa::seconds(std::chrono::milliseconds timeout)
{
    // Whole seconds show no decimals: 5000 gives "5", while 1500 gives "1,5" in a Turkish locale.
    return QLocale().toString(timeout.count() / 1000.0);
}
