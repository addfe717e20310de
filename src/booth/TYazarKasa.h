#pragma once

#include "booth/YazarKasaCevap.h"

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QTcpSocket;

// Proxy of the fiscal register service: one request and one answer per call, each a line of
// JSON over a TCP connection that Baglan opens (docs/fiscal-register-protocol.md). A call
// returns to its caller only when it is over, after at most timeout(). Meanwhile a local event
// loop keeps the windows painted but holds the person's clicks and keys back until the call
// has ended, so no other action can start in the middle of a register call; a call that a
// timer would start meanwhile is refused with NeskError. Closing a receipt and the X and Z
// reports print on paper and take longer, so they wait kapanisTimeout() instead.
//
// Baglan and BaglantiDurumu report a dead, silent or confused service through a false flag,
// because their callers decide on that flag. Every other call raises NeskError instead: its
// callers do not read the flag, and a receipt must not look printed when the service never
// saw it. A failed call drops the connection, so a late answer cannot be taken for the answer
// to the next request; the next Baglan connects again.
class TYazarKasa
{
public:
    static constexpr std::chrono::milliseconds DefaultTimeout {5000};
    static constexpr std::chrono::milliseconds DefaultKapanisTimeout {30000};

    explicit TYazarKasa(std::chrono::milliseconds timeout = DefaultTimeout,
        std::chrono::milliseconds kapanisTimeout = DefaultKapanisTimeout);
    ~TYazarKasa();
    TYazarKasa(const TYazarKasa &) = delete;
    TYazarKasa &operator=(const TYazarKasa &) = delete;

    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // For FisiKapat, XRaporu and ZRaporu.
    std::chrono::milliseconds kapanisTimeout() const { return m_kapanisTimeout; }
    void setKapanisTimeout(std::chrono::milliseconds timeout) { m_kapanisTimeout = timeout; }

    YazarKasaCevap Baglan(const QString &IpAdres, int Port, const QString &TerminalNo);
    void BaglantiyiKes();
    YazarKasaCevap BaglantiDurumu();
    YazarKasaCevap KasiyerGiris(int KasiyerKodu, const QString &Sifresi);
    YazarKasaCevap DurumKontrol();
    YazarKasaCevap FisBaslat();
    YazarKasaCevap SatisYap(int plu, float adet, float fiyat);
    YazarKasaCevap FisiKapat(bool slipKopyasi);
    YazarKasaCevap FisiIptalEt();
    YazarKasaCevap Odeme(int OdemeTipi, float Tutar);
    YazarKasaCevap XRaporu();
    YazarKasaCevap ZRaporu();
    YazarKasaCevap EBelge(int docType, const QString &text);

    // The JSON number that carries a single-precision amount: the shortest decimal that reads
    // back as the same float, so 0.1f travels as 0.1 and not as 0.10000000149011612.
    static double wireAmount(float amount);

private:
    // Sends one request on the open connection and reads its answer; raises NeskError (and
    // drops the connection) when the service is gone, silent past the deadline or unreadable.
    YazarKasaCevap exchange(const QString &op, const QJsonObject &args,
        std::chrono::milliseconds timeout, const QDeadlineTimer &deadline);
    YazarKasaCevap call(const QString &op, const QJsonObject &args = {});
    YazarKasaCevap call(
        const QString &op, const QJsonObject &args, std::chrono::milliseconds timeout);
    // Runs the event loop, without user input, until `done` holds (true), or the deadline
    // passes or the connection is lost first (false).
    bool waitUntil(const std::function<bool()> &done, const QDeadlineTimer &deadline);
    [[noreturn]] void fail(const QString &op, const QString &reason);
    QString socketErrorText() const;
    // Refuses a call made while another one waits for its answer.
    void checkIdle(const QString &op) const;
    static QString seconds(std::chrono::milliseconds timeout);

    std::unique_ptr<QTcpSocket> m_socket;
    std::chrono::milliseconds m_timeout;
    std::chrono::milliseconds m_kapanisTimeout;
    qint64 m_lastId = 0;
    bool m_waiting = false;
};
