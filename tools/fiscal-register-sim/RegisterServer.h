#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <optional>

class QTcpSocket;
class SimulatedRegister;

// The TCP side of the simulator: one JSON request per line, one JSON answer per line, each
// request and answer traced on standard output (with the cashier password masked). It can be
// told to misbehave, from the command line or with the control request "SimulatorFault", so
// that tests can see how the booth copes with a register service that fails.
class RegisterServer : public QObject
{
    Q_OBJECT

public:
    enum class Fault {
        None,
        Refuse, // stops listening: new connections are refused
        False, // answers every request with a false flag and changes nothing
        Stall, // reads requests and never answers
        Drop, // closes the connection at the next sale line of an open receipt, once
        Garbage, // answers with a line that is not JSON
        Incomplete, // answers with JSON that lacks the flag and the message
        Deny, // refuses one operation (Basarili false) and does everything else
        StallClose, // closes the next receipt but never answers the close, once
        LoseClose, // voids the next receipt instead of closing it and never answers, once
    };

    // A mode with what it needs: the operation Deny refuses, and the mode that follows a
    // mode that acts once.
    struct FaultSetting
    {
        Fault mode = Fault::None;
        QString op;
        Fault then = Fault::None;
    };

    static std::optional<Fault> parseFault(const QString &name);

    RegisterServer(SimulatedRegister &kasa, const QHostAddress &address, Fault fault,
        QObject *parent = nullptr);

    // Listens on `port` (0: any free port); false with the reason when it cannot.
    bool start(quint16 port, QString *error);
    quint16 port() const { return m_port; }

private:
    void acceptConnections();
    void readRequests(QTcpSocket *socket);
    void handleRequest(QTcpSocket *socket, const QByteArray &line);
    void answer(QTcpSocket *socket, const QByteArray &line);
    // The control request: the mode now, or once afterReceipts more receipts have closed.
    QString control(const QJsonObject &args);
    void setFault(const FaultSetting &fault);
    // A mode that acted once hands over to its follower.
    void fired();
    void receiptClosed();

    SimulatedRegister &m_kasa;
    QTcpServer m_server;
    QHostAddress m_address;
    quint16 m_port = 0;
    FaultSetting m_fault;
    std::optional<FaultSetting> m_armed;
    int m_receiptsBeforeArmed = 0;
    QHash<QTcpSocket *, int> m_connections;
    int m_lastConnection = 0;
};
