/*
 * Takes requests line by line from TCP clients and passes them to the simulated register, unless
 * the current fault mode answers, swallows or cuts them off. Each accepted socket gets a number,
 * by which the register knows its client and learns that it has gone. The fault mode comes from
 * the constructor or a control request, and changes by itself after a mode that acts once or after
 * a counted number of closed receipts. Everything runs from Qt signals, so an event loop must be
 * running once start() has succeeded.
 */
#include "RegisterServer.h"

#include "SimulatedRegister.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// 1,048,576 bytes, the most that may wait in a socket without a line end.
constexpr qint64 MaxRequestLength = 1 << 20;

// Read both ways: parseFault finds a mode by its name and the traces find the name by its mode, so
// every mode needs exactly one entry.
const QHash<QString, RegisterServer::Fault> FaultNames = {
    {u"none"_s, RegisterServer::Fault::None},
    {u"refuse"_s, RegisterServer::Fault::Refuse},
    {u"false"_s, RegisterServer::Fault::False},
    {u"stall"_s, RegisterServer::Fault::Stall},
    {u"drop"_s, RegisterServer::Fault::Drop},
    {u"garbage"_s, RegisterServer::Fault::Garbage},
    {u"incomplete"_s, RegisterServer::Fault::Incomplete},
    {u"deny"_s, RegisterServer::Fault::Deny},
    {u"stallClose"_s, RegisterServer::Fault::StallClose},
    {u"loseClose"_s, RegisterServer::Fault::LoseClose},
};

void trace(const QString &line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    // Output to a pipe is buffered in blocks; without the flush a waiting test would see the lines
    // late.
    std::fflush(stdout);
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

std::optional<RegisterServer::Fault> RegisterServer::parseFault(const QString &name)
{
    const auto found = FaultNames.constFind(name);
    if (found == FaultNames.cend())
        return std::nullopt;
    return *found;
}

RegisterServer::RegisterServer(
    SimulatedRegister &kasa, const QHostAddress &address, Fault fault, QObject *parent)
    : QObject(parent)
    , m_kasa(kasa)
    , m_address(address)
    , m_fault {fault, u"SatisYap"_s}
{
    connect(&m_server, &QTcpServer::newConnection, this, &RegisterServer::acceptConnections);
}

bool RegisterServer::start(quint16 port, QString *error)
{
    if (!m_server.listen(m_address, port)) {
        *error = m_server.errorString();
        return false;
    }
    // With port 0 the system picks the port. It is kept so that setFault can listen again on the
    // same one after Refuse.
    m_port = m_server.serverPort();
    trace(u"listening on %1:%2"_s.arg(m_address.toString()).arg(m_port));
    // Refuse also listens first, so that the port is known and traced before the listener closes.
    if (m_fault.mode == Fault::Refuse)
        m_server.close();
    return true;
}

void RegisterServer::acceptConnections()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // Numbers start at 1, so the 0 that the hash gives for an unknown socket is never a real
        // connection.
        const int id = ++m_lastConnection;
        m_connections.insert(socket, id);
        trace(u"connection %1 from %2"_s.arg(id).arg(socket->peerAddress().toString()));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequests(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Taking the entry out makes a repeated signal harmless. The socket is deleted later
            // because it is still emitting this signal.
            const int id = m_connections.take(socket);
            if (id == 0)
                return;
            trace(u"connection %1 closed"_s.arg(id));
            m_kasa.connectionClosed(id);
            socket->deleteLater();
        });
    }
}

void RegisterServer::readRequests(QTcpSocket *socket)
{
    // The state is tested before each line because handling one can abort the socket, after which
    // the lines still buffered must not run. A partial line stays buffered until more data
    // arrives.
    while (socket->state() == QAbstractSocket::ConnectedState && socket->canReadLine())
        handleRequest(socket, socket->readLine().trimmed());
    if (socket->state() == QAbstractSocket::ConnectedState
        && socket->bytesAvailable() > MaxRequestLength) {
        trace(u"connection %1: request line too long, closing"_s.arg(m_connections.value(socket)));
        socket->abort();
    }
}

void RegisterServer::handleRequest(QTcpSocket *socket, const QByteArray &line)
{
    if (line.isEmpty())
        return;
    // Text that is not JSON, or not an object, becomes an empty object and so ends in the refusal
    // for a missing op.
    const QJsonObject request = QJsonDocument::fromJson(line).object();
    const QString op = request.value(u"op"_s).toString();
    const QJsonValue id = request.value(u"id"_s);

    // Masking is done on copies; args keeps the real password for the register to check.
    QJsonObject shown = request;
    QJsonObject args = request.value(u"args"_s).toObject();
    if (args.contains(u"Sifresi"_s)) {
        QJsonObject masked = args;
        masked.insert(u"Sifresi"_s, u"***"_s);
        shown.insert(u"args"_s, masked);
    }
    trace(u"<< %1 %2"_s.arg(m_connections.value(socket))
              .arg(QString::fromUtf8(request.isEmpty() ? line.left(200) : compact(shown))));

    if (op.isEmpty()) {
        answer(socket,
            compact({{u"id"_s, id}, {u"Kod"_s, SimulatedRegister::HataliParametre},
                {u"Basarili"_s, false},
                {u"Mesaj"_s,
                    u"Geçersiz istek: \"op\" alanı olan bir JSON nesnesi "
                    "bekleniyordu."_s}}));
        return;
    }
    // Handled ahead of the fault modes, so a client can still end a stall, or lift Refuse over a
    // connection that is already open.
    if (op == u"SimulatorFault"_s) {
        const QString refusal = control(args);
        answer(socket,
            compact({{u"id"_s, id},
                {u"Kod"_s, refusal.isEmpty() ? 0 : int(SimulatedRegister::HataliParametre)},
                {u"Basarili"_s, refusal.isEmpty()},
                {u"Mesaj"_s,
                    refusal.isEmpty() ? u"Arıza modu: %1"_s.arg(args.value(u"mode"_s).toString())
                                      : refusal}}));
        return;
    }

    const int connection = m_connections.value(socket);
    // A case that returns keeps the request from its normal handling; a case that breaks lets the
    // register answer it. The modes that act once wait for their moment and let everything before
    // it through.
    switch (m_fault.mode) {
    case Fault::Stall:
        trace(u"   (stalled, no answer)"_s);
        return;
    case Fault::False:
        answer(socket,
            compact({{u"id"_s, id}, {u"Kod"_s, 99}, {u"Basarili"_s, false},
                {u"Mesaj"_s, u"Yazarkasa hata verdi (arıza modu)."_s}}));
        return;
    case Fault::Garbage:
        answer(socket, "Bu satir JSON degil");
        return;
    case Fault::Incomplete:
        answer(socket, compact({{u"id"_s, id}, {u"Kod"_s, 0}}));
        return;
    case Fault::Drop:
        if (op == u"SatisYap"_s && m_kasa.receiptOpen()) {
            trace(u"   (dropping the connection in the middle of the receipt)"_s);
            fired();
            // Void the receipt before the client can see the connection go.
            m_kasa.connectionClosed(connection);
            // The abort runs the disconnected handler, whose second connectionClosed finds no
            // receipt left to void.
            socket->abort();
            return;
        }
        break;
    case Fault::Deny:
        if (op == m_fault.op) {
            answer(socket,
                compact({{u"id"_s, id}, {u"Kod"_s, 99}, {u"Basarili"_s, false},
                    {u"Mesaj"_s, u"Yazarkasa %1 işlemini reddetti (arıza modu)."_s.arg(op)}}));
            return;
        }
        break;
    case Fault::StallClose:
        if (op == u"FisiKapat"_s && m_kasa.receiptOpen()) {
            // The register does handle the close, so the sale can count while the client hears
            // nothing.
            const SimulatedRegister::Answer result = m_kasa.handle(connection, op, args);
            trace(u"   (stalled after the close, no answer: %1)"_s.arg(result.mesaj));
            fired();
            return;
        }
        break;
    case Fault::LoseClose:
        if (op == u"FisiKapat"_s && m_kasa.receiptOpen()) {
            // To the client this looks the same as StallClose, but the receipt is journalled as
            // void and adds nothing to the day's total.
            m_kasa.voidOpenReceipt(u"Kapanışta kayboldu"_s);
            trace(u"   (receipt lost at the close and voided, no answer)"_s);
            fired();
            return;
        }
        break;
    case Fault::None:
    case Fault::Refuse:
        break;
    }

    const SimulatedRegister::Answer result = m_kasa.handle(connection, op, args);
    QJsonObject reply {{u"id"_s, id}, {u"Kod"_s, result.kod}, {u"Basarili"_s, result.basarili},
        {u"Mesaj"_s, result.mesaj}};
    for (auto field = result.ek.begin(); field != result.ek.end(); ++field)
        reply.insert(field.key(), field.value());
    answer(socket, compact(reply));
    // Only successful closes count, and only after the answer was written, so an armed mode begins
    // with the next request.
    if (op == u"FisiKapat"_s && result.basarili)
        receiptClosed();
}

void RegisterServer::answer(QTcpSocket *socket, const QByteArray &line)
{
    trace(u">> %1 %2"_s.arg(m_connections.value(socket)).arg(QString::fromUtf8(line)));
    // Compact JSON contains no raw line break, so the newline marks the end of exactly one answer.
    socket->write(line + '\n');
}

// Returns an empty string on success, else the refusal. All arguments are checked before anything
// changes, so a refused request leaves both the current and the armed mode as they were.
QString RegisterServer::control(const QJsonObject &args)
{
    const auto mode = parseFault(args.value(u"mode"_s).toString());
    if (!mode)
        return u"Bilinmeyen arıza modu"_s;
    FaultSetting fault {*mode, args.value(u"op"_s).toString(u"SatisYap"_s)};
    if (args.contains(u"then"_s)) {
        const auto then = parseFault(args.value(u"then"_s).toString());
        if (!then)
            return u"Bilinmeyen arıza modu (then)"_s;
        fault.then = *then;
    }
    const QJsonValue after = args.value(u"afterReceipts"_s);
    // Missing and 0 both mean at once. A fraction such as 2.5, or a text, gives -1 and is refused.
    const int receipts = after.toInt(-1);
    if (!after.isUndefined() && (receipts < 0 || after.toDouble() != receipts))
        return u"afterReceipts sıfır veya pozitif bir tamsayı olmalı"_s;
    m_armed.reset();
    if (receipts > 0) {
        trace(u"fault mode %1 after %2 more receipts"_s.arg(FaultNames.key(fault.mode))
                  .arg(receipts));
        // Until the count is reached the register behaves normally. This also reopens the listener
        // if Refuse was on.
        setFault({});
        m_armed = fault;
        m_receiptsBeforeArmed = receipts;
    } else {
        setFault(fault);
    }
    return {};
}

void RegisterServer::receiptClosed()
{
    // With afterReceipts 2 the first close leaves 1 and the second reaches 0 and sets the mode.
    // The count is untouched while nothing is armed.
    if (m_armed && --m_receiptsBeforeArmed == 0) {
        const FaultSetting fault = *m_armed;
        m_armed.reset();
        setFault(fault);
    }
}

void RegisterServer::fired()
{
    // The op is kept for a follower that is Deny. The new setting's own follower is None, so a
    // chain has one step: drop then stallClose ends in none after both have acted.
    setFault({m_fault.then, m_fault.op});
}

void RegisterServer::setFault(const FaultSetting &fault)
{
    m_fault = fault;
    trace(u"fault mode: %1"_s.arg(FaultNames.key(fault.mode)));
    // Closing the listener leaves existing connections open. Any other mode listens again on the
    // stored port if needed; a failure is only traced, and the mode still applies.
    if (fault.mode == Fault::Refuse)
        m_server.close();
    else if (!m_server.isListening() && !m_server.listen(m_address, m_port))
        trace(u"cannot listen again on port %1: %2"_s.arg(m_port).arg(m_server.errorString()));
}
