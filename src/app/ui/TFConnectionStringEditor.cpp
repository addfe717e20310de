/*
 * Keeps a set of fields and one connection string in step in both directions. An edit in a field
 * runs compose, which puts all fields into m_base and shows the result; an edit of the result
 * makes the typed text the new m_base and runs showParts, which fills the fields. The two must not
 * trigger each other, so the signals are chosen or blocked accordingly. The caller gets the text
 * of the result field.
 */
#include "app/ui/TFConnectionStringEditor.h"

#include "data/ConnectionString.h"
#include "data/DbError.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFConnectionStringEditor::TFConnectionStringEditor(QWidget *parent)
    : QDialog(parent)
    , m_provider(new QComboBox(this))
    , m_server(new QLineEdit(this))
    , m_port(new QSpinBox(this))
    , m_catalog(new QLineEdit(this))
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_result(new QLineEdit(this))
{
    setObjectName(u"TFConnectionStringEditor"_s);
    setWindowTitle(u"Veri Baglantisi"_s);
    m_provider->setObjectName(u"cbProvider"_s);
    m_provider->setEditable(true);
    m_provider->addItems({u"SQLOLEDB.1"_s, u"PostgreSQL"_s, u"MSDASQL"_s});
    m_server->setObjectName(u"txtSunucu"_s);
    m_port->setObjectName(u"txtPort"_s);
    // 0 is the lowest value and is shown as "Varsayılan", so it stands for no explicit port.
    m_port->setRange(0, 65535);
    m_port->setSpecialValueText(u"Varsayılan"_s);
    m_catalog->setObjectName(u"txtVeritabani"_s);
    m_catalog->setText(u"DIDA"_s);
    m_user->setObjectName(u"txtKullanici"_s);
    m_password->setObjectName(u"txtParola"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_result->setObjectName(u"teConnStr"_s);
    m_result->setEchoMode(QLineEdit::PasswordEchoOnEdit);

    auto *form = new QFormLayout;
    form->addRow(u"Sağlayıcı:"_s, m_provider);
    form->addRow(u"Sunucu:"_s, m_server);
    form->addRow(u"Port:"_s, m_port);
    form->addRow(u"Veritabanı:"_s, m_catalog);
    form->addRow(u"Kullanıcı:"_s, m_user);
    form->addRow(u"Parola:"_s, m_password);
    form->addRow(u"Bağlantı metni:"_s, m_result);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"Tamam"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"İptal"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(520, 300);

    // textEdited reports typing only, not setText, so showParts can fill these fields without
    // running compose.
    for (QLineEdit *edit : {m_server, m_catalog, m_user, m_password})
        connect(edit, &QLineEdit::textEdited, this, &TFConnectionStringEditor::compose);
    connect(m_provider, &QComboBox::currentTextChanged, this, &TFConnectionStringEditor::compose);
    connect(m_port, &QSpinBox::valueChanged, this, &TFConnectionStringEditor::compose);
    // The typed text is not composed again, so the cursor and unfinished input survive.
    connect(m_result, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_base = text;
        showParts(text);
    });
    // Shows a first string made of the defaults: the first provider, the default port and
    // catalogue DIDA.
    compose();
}

void TFConnectionStringEditor::compose()
{
    const ConnectionString::Parts parts {m_provider->currentText(), m_server->text(),
        m_port->value(), m_catalog->text(), m_user->text(), m_password->text()};
    try {
        // m_base itself is not changed, so repeated edits start from the same string and do not
        // pile up.
        m_result->setText(ConnectionString::withParts(m_base, parts));
    } catch (const DbError &) {
        // The text given could not be read as key=value pairs; the fields alone make the string.
        m_result->setText(ConnectionString::compose(parts));
    }
}

void TFConnectionStringEditor::showParts(const QString &text)
{
    try {
        // Parsed before a field is touched, so text that cannot be read leaves the fields as they
        // were.
        const ConnectionString cs = ConnectionString::parse(text);
        // These two signal on programmatic changes as well; unblocked, setting the provider would
        // compose a string from the new provider and the old server.
        const QSignalBlocker blockProvider(m_provider);
        const QSignalBlocker blockPort(m_port);
        m_provider->setCurrentText(cs.provider());
        m_server->setText(cs.host());
        m_port->setValue(cs.port());
        m_catalog->setText(cs.catalog());
        m_user->setText(cs.user());
        m_password->setText(cs.password());
    } catch (const DbError &) {
        // A string the fields cannot show stays editable as text.
    }
}

void TFConnectionStringEditor::setConnectionString(const QString &text)
{
    m_base = text;
    // Shown as given and not composed, so accepting without an edit returns the same text.
    m_result->setText(text);
    showParts(text);
}

QString TFConnectionStringEditor::connectionString() const
{
    return m_result->text();
}

QString TFConnectionStringEditor::PickConnectionString(QWidget *parent, const QString &initial)
{
    TFConnectionStringEditor editor(parent);
    // With an empty initial text the constructor's defaults stay on show.
    if (!initial.isEmpty())
        editor.setConnectionString(initial);
    return editor.exec() == QDialog::Accepted ? editor.connectionString() : initial;
}
