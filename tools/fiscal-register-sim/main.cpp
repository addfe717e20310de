/*
 * Runs the simulated register as a console program. The command line is turned into a port, a
 * listen address, a fault mode and a table of cashiers, and a bad value ends the program with
 * status 2 before the journal is opened. The register then reads its journal back, and only after
 * that does the server start listening, so the first request already meets the restored state.
 * From there the Qt event loop drives the program.
 */
#include "RegisterServer.h"
#include "SimulatedRegister.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void die(const QString &text)
{
    // The text goes out as UTF-8 whatever the locale of the console.
    std::fputs((u"fiscal-register-sim: "_s + text + u'\n').toUtf8().constData(), stderr);
    std::exit(2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"fiscal-register-sim"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Fiscal register service simulator: line-delimited JSON over TCP, see "
        "docs/fiscal-register-protocol.md. Each request and answer is traced on standard "
        "output."_s);
    parser.addHelpOption();
    const QCommandLineOption portOption(
        {u"p"_s, u"port"_s}, u"TCP port to listen on; 0 picks a free one."_s, u"port"_s, u"4444"_s);
    const QCommandLineOption listenOption(
        u"listen"_s, u"Address to listen on."_s, u"address"_s, u"127.0.0.1"_s);
    const QCommandLineOption journalOption(u"journal"_s,
        u"Journal file (one JSON line per receipt, X and Z report)."_s, u"file"_s,
        u"fiscal-register-journal.jsonl"_s);
    const QCommandLineOption cashierOption(u"cashier"_s,
        u"A cashier the register accepts (repeatable). Default: 1:1234."_s, u"code:password"_s);
    const QCommandLineOption terminalOption(u"terminal"_s,
        u"Terminal number the register requires at Baglan (any if unset)."_s, u"number"_s);
    const QCommandLineOption faultOption(u"fault"_s,
        u"Misbehave from the start: none, refuse, false, stall, drop, garbage, incomplete, "
        "deny (SatisYap), stallClose, loseClose."_s,
        u"mode"_s, u"none"_s);
    parser.addOptions(
        {portOption, listenOption, journalOption, cashierOption, terminalOption, faultOption});
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // The range is checked before the cast to quint16 below, where 65536 would wrap to 0 and
    // quietly mean "any free port".
    if (!ok || port > 65535)
        die(u"invalid port: %1"_s.arg(parser.value(portOption)));
    const QHostAddress address(parser.value(listenOption));
    // QHostAddress parses numeric addresses only and looks no name up, so "localhost" ends here.
    if (address.isNull())
        die(u"invalid listen address: %1"_s.arg(parser.value(listenOption)));
    const auto fault = RegisterServer::parseFault(parser.value(faultOption));
    if (!fault)
        die(u"unknown fault mode: %1"_s.arg(parser.value(faultOption)));

    QHash<int, QString> cashiers;
    QStringList cashierArgs = parser.values(cashierOption);
    // The default applies only when no cashier is given; naming one replaces it.
    if (cashierArgs.isEmpty())
        cashierArgs << u"1:1234"_s;
    for (const QString &entry : cashierArgs) {
        const qsizetype colon = entry.indexOf(u':');
        const int code = entry.left(colon).toInt(&ok);
        // The colon has to be tested too: left(-1) returns the whole entry, so a bare "12" would
        // convert without an error.
        if (colon < 0 || !ok)
            die(u"invalid cashier (expected code:password): %1"_s.arg(entry));
        // The first colon separates, so "2:a:b" gives cashier 2 the password "a:b". A code given
        // twice keeps its last password.
        cashiers.insert(code, entry.mid(colon + 1));
    }

    SimulatedRegister kasa(parser.value(journalOption), cashiers, parser.value(terminalOption));
    QString error;
    if (!kasa.openJournal(&error))
        die(error);
    RegisterServer server(kasa, address, *fault);
    if (!server.start(quint16(port), &error))
        die(u"cannot listen on %1:%2: %3"_s.arg(address.toString()).arg(port).arg(error));
    return app.exec();
}
