#pragma once

#include <QString>
#include <stdexcept>

// An error that ends an action and whose text is shown to the person as it stands.
class NeskError : public std::runtime_error
{
public:
    explicit NeskError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

    const QString &text() const { return m_text; }

private:
    QString m_text;
};
