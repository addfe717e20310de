/*
 * Puts the booth, the window, the cashier's login and a fresh sale in place, in that order; any
 * prompt message on the way fails the case.
 */
#include "SaleWindowFixture.h"

#include "../fiscal/SimulatorProcess.h"

#include <QLayout>

using namespace Qt::StringLiterals;

void SaleWindowFixture::openWindow(const SimulatorProcess *register_)
{
    booth.prepareBooth12();
    if (register_)
        booth.useRegisterSimulator(register_->port());
    form = std::make_unique<TMainForm>(booth.state());
    ASSERT_FALSE(form->terminateRequested());
    form->createWindows();
    ASSERT_TRUE(booth.logInCashier()) << booth.prompt.messages.join(u'\n').toStdString();
    form->satisBaslat();
    ASSERT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
    form->setAttribute(Qt::WA_DontShowOnScreen);
    // Laid out by hand, since the window is not shown here.
    form->layout()->activate();
}
