#include "SaleWindowFixture.h"

#include "../fiscal/SimulatorProcess.h"

#include <QLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

void SaleWindowFixture::openWindow(const SimulatorProcess *register_)
{
    booth.prepareBooth12();
    if (register_) {
        booth.writeConfig(u"YazarKasa"_s, u"IP"_s, u"127.0.0.1"_s);
        booth.writeConfig(u"YazarKasa"_s, u"Port"_s, QString::number(register_->port()));
        booth.writeConfig(u"YazarKasa"_s, u"TerminalNo"_s, u"T1"_s);
        booth.writeConfig(u"YazarKasa"_s, u"KasiyerNo"_s, u"1"_s);
        booth.writeConfig(u"YazarKasa"_s, u"KasiyerSifre"_s, u"1234"_s);
        booth.state().yk.setTimeout(2000ms);
    }
    form = std::make_unique<TMainForm>(booth.state());
    ASSERT_FALSE(form->terminateRequested());
    form->createWindows();
    ASSERT_TRUE(booth.logInCashier()) << booth.prompt.messages.join(u'\n').toStdString();
    form->satisBaslat();
    ASSERT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
    form->setAttribute(Qt::WA_DontShowOnScreen);
    form->layout()->activate();
}
