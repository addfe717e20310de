#pragma once

#include "../fiscal/SimulatorProcess.h"
#include "../forms/SaleWindowFixture.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>
#include <functional>

// The whole booth on screen: the demo booth 1 of scripts/run (its settings file) shown
// offscreen and active, its register at a simulator process, every print job a PDF in a folder of
// the test, the shipped templates beside the program. The person works it by control names only:
// tiles, buttons, typing into the named fields; modal windows are worked by a timer that finds
// them.
class SaleRoad : public SaleWindowFixture
{
protected:
    // The park's receipt limit is raised for this binary so that annual cards fit on one
    // receipt; everything else is the demo park as it is loaded.
    static void SetUpTestSuite();
    // Starts the booth and shows its window; the level-1 cashier logs in through the login
    // window that opens over it.
    void SetUp() override;
    // Settings a case needs before the window starts; SetUp() calls it first.
    virtual void ayarlar() { }
    // The program closed and started again on the same booth: a new window over a new state,
    // the cashier logged in again. What the start-up asks is answered from the prompt's queue.
    void yenidenBaslat();

    // Clicks a button the person can see; a hidden one cannot be clicked and fails the test.
    void click(const QString &name);
    bool visible(const QString &name);

    // Sale page
    void urunSec(int urunId);
    void kisi(const QString &buton, int adet = 1);
    // Types into a named field of the window as the person does: the old text selected, the
    // keys, then Return (which commits the field).
    void yaz(const QString &alan, const QString &metin);
    void yaz(QWidget *alan, const QString &metin);
    // Leaves the focused field with the Tab key.
    void tab(QWidget *alan);

    // Ticketing page: a field of the n-th card panel (panels are rebuilt after a change).
    QWidget *kartAlani(int n, const QString &name);
    void kartSahibi(int n, const QString &ad, const QString &soyad, const QString &tcKimlik,
        const QDate &dogum, const QString &telefon, const QString &email);
    // Picks a date in the calendar of a date field, then leaves the field.
    void takvimden(QWidget *alan, const QDate &tarih);
    void cift(QWidget *widget);

    // Payment page
    void taksit(int sayi);
    // "Fiş Kes", answering its question with yes.
    void fisKes();

    // Works the next modal window once it is up; the handler must close it.
    void modalda(const std::function<void(QWidget *modal)> &handler);
    // Clicks the named toolbar actions or buttons of the next modal window, in order; the last
    // one must close it.
    void modalPencerede(const QStringList &names);
    // Types into a named field of a modal window.
    void modaldaYaz(QWidget *modal, const QString &alan, const QString &metin);
    // The modal windows worked so far, by object name.
    QStringList acilanModaller;

    // Outcome where it lands
    QVariant deger(const QString &sql, const QVariantList &parameters = {});
    int sayi(const QString &sql, const QVariantList &parameters = {});
    QList<QJsonObject> kapaliFisler() const;
    QString page();
    bool enabled(const QString &name);
    QStringList pdfler() const;
    static QStringList pdfSayfalari(const QString &pdf);
    static int pdfSayfaSayisi(const QString &pdf);
    QString mesajlar() const { return booth.prompt.messages.join(u'\n'); }
    void resim(const QString &name);

    SimulatorProcess sim;
    QTemporaryDir pdfKlasoru;
    // Belongs to the window: gone with it when the program is started again.
    QPointer<QTimer> m_modalTimer;

private:
    // Starts the window and logs the level-1 cashier in through the login window.
    void pencereyiAc();
};
