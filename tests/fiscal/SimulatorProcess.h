#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QTemporaryDir>

// The register simulator (tools/fiscal-register-sim) as a separate process on a free port,
// with its journal and its trace in a folder of its own. Its output goes to a file, not a
// pipe: the proxy waits without an event loop, so a pipe would never be drained.
class SimulatorProcess
{
public:
    explicit SimulatorProcess(QStringList arguments = {});
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;

    // Built beside the test binary: <build>/tools/fiscal-register-sim/fiscal-register-sim.
    static QString binaryPath();
    // A port nothing listens on.
    static quint16 unusedPort();

    // Starts the process (again after stop(), on a new port, with the same journal); false
    // with the reason when it does not come up.
    bool start(QString *error);
    void stop();

    quint16 port() const { return m_port; }
    QString journalPath() const { return m_dir.filePath(QStringLiteral("journal.jsonl")); }
    QList<QJsonObject> journal() const;
    // The operations received so far, in order. The simulator traces a request before it
    // answers, so every request that has been answered is here.
    QStringList operations() const;
    // Switches the misbehaviour through a control connection, opened at the first switch and
    // kept, so that it still works while new connections are refused. `arguments` go with the
    // mode (afterReceipts, op, then).
    void setFault(const QString &mode, QJsonObject arguments = {});

private:
    QString outputPath() const { return m_dir.filePath(QStringLiteral("trace.log")); }

    QStringList m_arguments;
    QTemporaryDir m_dir;
    QProcess m_process;
    QTcpSocket m_control;
    quint16 m_port = 0;
};
