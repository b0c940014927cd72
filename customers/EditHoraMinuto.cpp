/*
 * Reads and checks times typed as hh:mm. interpretaHora turns text into empty, minutes or an error
 * message, and the widget's queries and exit check all rely on it. aceito_ holds the last accepted
 * text, used both to undo a refused entry and to decide whether alterado is emitted.
 */
#include "customers/EditHoraMinuto.h"

#include "core/lib/UDatas.h"
#include "platform/base/MessageService.h"
#include "platform/controls/EditMask.h"
#include "platform/controls/ExitCheck.h"

namespace kdv::customers {

namespace {

const QString kMascara = QStringLiteral("!90:00;1;_");
const QString kVazia = QStringLiteral("  :  ");

}  // namespace

HoraDigitada interpretaHora(const QString& texto) {
    HoraDigitada h;
    // Trimming reduces the untouched "  :  " to ":", the one form taken as empty.
    QString t = texto.trimmed();
    if (t == QLatin1String(":")) {
        h.vazia = true;
        return h;
    }
    if (t.size() < 5) {
        h.erro = QStringLiteral(
            "O tempo informado não esta em um formato válido.\r\n"
            "Favor preencher utilizando o formato (HH:MM)!");
        return h;
    }
    // Blank places become zeros: "1_:3_" turns into "10:30", which gives 10 * 60 + 30 = 630
    // minutes.
    t.replace(QLatin1Char('_'), QLatin1Char('0'));
    bool okH = false, okM = false;
    const int horas = t.left(2).toInt(&okH);
    const int minutos = t.mid(3, 2).toInt(&okM);
    if (!okH || !okM || t.at(2) != QLatin1Char(':')) {
        h.erro = QStringLiteral(
            "O tempo informado não esta em um formato válido.\r\n"
            "Favor preencher utilizando o formato (HH:MM)!");
    } else if (horas > 23) {
        h.erro = QStringLiteral("As horas deve estar entre 00 e 23.");
    } else if (minutos > 59) {
        h.erro = QStringLiteral("Os minutos devem estar entre 00 e 59.");
    } else {
        h.minutos = horas * 60 + minutos;
    }
    return h;
}

EditHoraMinuto::EditHoraMinuto(QWidget* parent) : QLineEdit(parent) {
    setInputMask(controls::translateEditMask(kMascara).inputMask);
    setMaximumWidth(60);
    aceito_ = texto();
    controls::ExitCheck::install(this, [this](QWidget*&) { return valida(); });
}

QString EditHoraMinuto::texto() const {
    const QString exibido = displayText();
    if (controls::translateEditMask(kMascara).isBlank(exibido))
        return kVazia;
    return exibido;
}

bool EditHoraMinuto::vazia() const {
    return interpretaHora(texto()).vazia;
}

std::optional<int> EditHoraMinuto::minutos() const {
    const HoraDigitada h = interpretaHora(texto());
    if (h.vazia || !h.erro.isEmpty())
        return std::nullopt;
    return h.minutos;
}

// 0 is shown as empty, so minutos() then gives none, whereas a typed "00:00" gives 0. Updating
// aceito_ keeps the next exit from reporting this value as an operator's change.
void EditHoraMinuto::mostra(std::optional<int> minutos) {
    const QSignalBlocker b(this);
    if (minutos && *minutos > 0)
        setText(MinutosParaHora(*minutos));
    else
        clear();
    aceito_ = texto();
}

bool EditHoraMinuto::valida() {
    const QString agora = texto();
    const HoraDigitada h = interpretaHora(agora);
    if (!h.erro.isEmpty()) {
        ui::showMessage(ui::MsgIcon::Warning, QStringLiteral("Atenção"), h.erro);
        // Signals are blocked so that putting the old text back does not look like new typing.
        const QSignalBlocker b(this);
        if (aceito_ == kVazia)
            clear();
        else
            setText(aceito_);
        return false;
    }
    if (agora != aceito_) {
        // Stored before the signal, so a slot that calls valida again finds no difference and does
        // not emit twice.
        aceito_ = agora;
        emit alterado();
    }
    return true;
}

}  // namespace kdv::customers
