#include "RegisterServer.h"

#include "SimulatedRegister.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 MaxRequestLength = 1 << 20;

const QHash<QString, RegisterServer::Fault> FaultNames = {
    {u"none"_s, RegisterServer::Fault::None},
    {u"refuse"_s, RegisterServer::Fault::Refuse},
    {u"false"_s, RegisterServer::Fault::False},
    {u"stall"_s, RegisterServer::Fault::Stall},
    {u"drop"_s, RegisterServer::Fault::Drop},
    {u"garbage"_s, RegisterServer::Fault::Garbage},
    {u"incomplete"_s, RegisterServer::Fault::Incomplete},
};

void trace(const QString &line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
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
    , m_fault(fault)
{
    connect(&m_server, &QTcpServer::newConnection, this, &RegisterServer::acceptConnections);
}

bool RegisterServer::start(quint16 port, QString *error)
{
    if (!m_server.listen(m_address, port)) {
        *error = m_server.errorString();
        return false;
    }
    m_port = m_server.serverPort();
    trace(u"listening on %1:%2"_s.arg(m_address.toString()).arg(m_port));
    if (m_fault == Fault::Refuse)
        m_server.close();
    return true;
}

void RegisterServer::acceptConnections()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        const int id = ++m_lastConnection;
        m_connections.insert(socket, id);
        trace(u"connection %1 from %2"_s.arg(id).arg(socket->peerAddress().toString()));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequests(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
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
    const QJsonObject request = QJsonDocument::fromJson(line).object();
    const QString op = request.value(u"op"_s).toString();
    const QJsonValue id = request.value(u"id"_s);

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
    if (op == u"SimulatorFault"_s) {
        const auto fault = parseFault(args.value(u"mode"_s).toString());
        if (fault)
            setFault(*fault);
        answer(socket,
            compact({{u"id"_s, id}, {u"Kod"_s, fault ? 0 : int(SimulatedRegister::HataliParametre)},
                {u"Basarili"_s, fault.has_value()},
                {u"Mesaj"_s,
                    fault ? u"Arıza modu: %1"_s.arg(args.value(u"mode"_s).toString())
                          : u"Bilinmeyen arıza modu"_s}}));
        return;
    }

    switch (m_fault) {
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
            m_fault = Fault::None;
            // Void the receipt before the client can see the connection go.
            m_kasa.connectionClosed(m_connections.value(socket));
            socket->abort();
            return;
        }
        break;
    case Fault::None:
    case Fault::Refuse:
        break;
    }

    const SimulatedRegister::Answer result = m_kasa.handle(m_connections.value(socket), op, args);
    answer(socket,
        compact({{u"id"_s, id}, {u"Kod"_s, result.kod}, {u"Basarili"_s, result.basarili},
            {u"Mesaj"_s, result.mesaj}}));
}

void RegisterServer::answer(QTcpSocket *socket, const QByteArray &line)
{
    trace(u">> %1 %2"_s.arg(m_connections.value(socket)).arg(QString::fromUtf8(line)));
    socket->write(line + '\n');
}

void RegisterServer::setFault(Fault fault)
{
    m_fault = fault;
    trace(u"fault mode: %1"_s.arg(FaultNames.key(fault)));
    if (fault == Fault::Refuse)
        m_server.close();
    else if (!m_server.isListening() && !m_server.listen(m_address, m_port))
        trace(u"cannot listen again on port %1: %2"_s.arg(m_port).arg(m_server.errorString()));
}
