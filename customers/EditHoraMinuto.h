#pragma once
// An edit of a duration or time of day typed as hh:mm (mask "!90:00;1;_"), checked when the
// operator leaves it: an untouched "  :  " is empty, a blank place counts as 0, hours 00-23 and
// minutes 00-59; a refused text puts the value it had back and keeps the focus.

#include <QLineEdit>
#include <QString>
#include <optional>

namespace kdv::customers {

// What a typed text means: empty, a value in minutes, or the refusal's message.
struct HoraDigitada {
    bool vazia = false;
    int minutos = 0;
    QString erro;  // empty when the text is accepted
};
HoraDigitada interpretaHora(const QString& texto);

class EditHoraMinuto : public QLineEdit {
    Q_OBJECT
public:
    explicit EditHoraMinuto(QWidget* parent = nullptr);

    // The text as the check reads it: "  :  " when nothing was typed, blanks shown as "_".
    QString texto() const;
    bool vazia() const;
    // Minutes of the accepted text; none when empty.
    std::optional<int> minutos() const;
    // Shows a value (minutes above 0 as "HH:MM", anything else empty) without signalling.
    void mostra(std::optional<int> minutos);
    // The exit check: true when the text is accepted.
    bool valida();

signals:
    // The operator's accepted text differs from the one before.
    void alterado();

private:
    QString aceito_;  // the text last accepted, put back on refusal
};

}  // namespace kdv::customers
