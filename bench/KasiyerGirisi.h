#pragma once

#include "app/ui/TMainForm.h"
#include "support/BoothFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// Shows the main window and logs the level-1 cashier in through the login window that opens
// over it, as at the booth; stops the benchmark when the login does not go through.
inline void kasiyerGirisi(TMainForm &form, BoothFixture &booth)
{
    using namespace Qt::StringLiterals;
    QTimer giris;
    giris.setInterval(20);
    QObject::connect(&giris, &QTimer::timeout, [&giris] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        giris.stop();
        modal->findChild<QLineEdit *>(u"txtKullanici"_s)->setText(u"seviye1@kavrupol.demo"_s);
        modal->findChild<QLineEdit *>(u"txtParola"_s)->setText(u"Kavrupol-1"_s);
        modal->findChild<QAbstractButton *>(u"btnGiris"_s)->click();
        if (modal->isVisible())
            modal->close();
    });
    giris.start();
    form.show();
    if (!QTest::qWaitFor([&booth] { return booth.state().FUserId > 0; }, 20000))
        qFatal("no login: %s", qPrintable(booth.prompt.messages.join(u'\n')));
}
