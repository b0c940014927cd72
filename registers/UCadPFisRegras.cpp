// The person register's field rules: the name and digit filters, the paste checks, the checks
// on leaving a field, the country list and the city's area code.

#include <QComboBox>
#include <QPushButton>

#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBDateText.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/InputFilters.h"
#include "platform/controls/vrDBControl.h"
#include "registers/FiltroNomes.h"
#include "registers/MontagemTela.h"
#include "registers/UCadPFis.h"

using kdv::controls::DBDateText;
using kdv::controls::ExitCheck;
using kdv::controls::IntegerPasteCheck;
using kdv::controls::KeyFilter;
using kdv::registers::tela::confereDataAoSair;

namespace {

// The same mask that montaDocumentos gives dfCPF. The two texts must stay equal, or picking no
// country would change the format of the CPF field.
const QString kMascaraCPF = QStringLiteral("99999999999;0;");

// The checks' boxes are plain ones, with the application's title.
void avisa(const QString& texto) {
    kdv::ui::showMessage(kdv::ui::MsgIcon::None, kdv::ui::applicationTitle(), texto);
}

// A date typed after the server's time is refused with its message.
bool naoPosteriorAAgora(const QDateTime& data, const QString& mensagem) {
    // An invalid date passes, so an empty field does not hold the user, and the server's clock is
    // asked only when there is a valid date to compare. A date equal to the server's time also
    // passes.
    if (!data.isValid() || data <= kdv::DataHoraServidor())
        return true;
    avisa(mensagem);
    return false;
}

}  // namespace

// Key filters act while the user types, paste checks cover what the filters do not see, and exit
// checks run when a field is left, where false means refused. The controls are used directly here,
// so montaPaginas must have created them first.
void TfrmCadPFis::montaRegras() {
    for (kdv::controls::DBEdit* nome : {dfNome, dfPai, dfMae, dfNomeRF, dfNomeMaeCDL})
        nome->setInputFilter(kdv::registers::FiltraNome);
    for (QWidget* digitos : {static_cast<QWidget*>(dfNrCNH), static_cast<QWidget*>(dfNrMOPP),
                             static_cast<QWidget*>(dfCEP), static_cast<QWidget*>(dfDDD1),
                             static_cast<QWidget*>(dfFone1), static_cast<QWidget*>(dfDDD2),
                             static_cast<QWidget*>(dfFone2), static_cast<QWidget*>(dfDDDFax),
                             static_cast<QWidget*>(dfFax), static_cast<QWidget*>(dfAnoResid),
                             static_cast<QWidget*>(dfMesResid)})
        KeyFilter::install(digitos, kdv::controls::isDigitKey);
    for (QWidget* semDigitos : {static_cast<QWidget*>(dfConjuge), static_cast<QWidget*>(dfApelido)})
        KeyFilter::install(semDigitos, kdv::controls::isNotDigitKey);
    KeyFilter::install(dfCatCNH, kdv::controls::isLetterKey);
    KeyFilter::install(dfCPF, kdv::controls::isDigitKey, true);

    // The condition is a lambda, so the country is read when the check runs and follows later
    // changes in cbPais.
    IntegerPasteCheck::install(dfNrCNH, [this] { return paisBrasil(); });
    IntegerPasteCheck::install(dfAnoResid);
    IntegerPasteCheck::install(dfMesResid);

    ExitCheck::install(dfCPF, [this](QWidget*&) { return dfCPFExit(); });
    confereDataAoSair(dfDtExped, [this](QWidget*& f) { return confereDataExpedicao(f); });
    confereDataAoSair(dfDtEmisCNH, [this](QWidget*& f) { return confereDataEmissaoCNH(f); });
    confereDataAoSair(dfDtVctoCNH, [this](QWidget*& f) { return confereDataVencimentoCNH(f); });
    confereDataAoSair(dfDtNasc, [this](QWidget*& f) { return confereDataNascimento(f); });
    // These four dates get the common date check alone, with no rule of their own.
    for (DBDateText* data : {dfDtVctoAso, dfDtVctoPsi, dfDtVctoRec, dfDtVctoMOOP})
        confereDataAoSair(data);
    // The focus target is set before the test, so a refusal sends the user to the birth date,
    // where the error is, and not back to the profession. The age rule by itself does not refuse;
    // a birth date after now does.
    ExitCheck::install(cbProfissao, [this](QWidget*& foco) {
        foco = dfDtNasc;
        return cbProfissao->currentText() != QLatin1String("MOTORISTA") ||
               confereDataNascimento(foco);
    });
    ExitCheck::install(dfMesResid, [this](QWidget*&) {
        bool ok = false;
        // toInt runs first and fills ok. Text that is not a number, an empty one included, gives 0
        // and passes; 12 passes and 13 is refused.
        if (dfMesResid->text().trimmed().toInt(&ok) <= 12 || !ok)
            return true;
        kdv::ui::showMessage(kdv::ui::MsgIcon::Warning, QStringLiteral("Atenção!"),
                             QStringLiteral("O número de meses não pode ser superior a 12."));
        // The refused value is wiped from the record too, so it cannot be saved later.
        qPF->edit();
        qPF->fieldByName(QStringLiteral("nrMesResid")).clear();
        return false;
    });

    connect(cbCidade, &QComboBox::activated, this,
            [this] { protege([this] { cidadeEscolhida(); }); });
    connect(cbPais, &QComboBox::activated, this, [this] {
        // Only a choice that leaves no country selected goes on to restore the CPF mask and the
        // default country.
        if (cbPais->currentIndex() >= 0)
            return;
        dfCPF->setEditMask(kMascaraCPF);
        // Setting the index from code does not emit activated, so this handler does not call
        // itself. The data value 1 is the one paisBrasil tests for.
        cbPais->setCurrentIndex(cbPais->findData(1));
    });
}

// With no country selected the person counts as Brazilian, so the stricter rule holds by default.
bool TfrmCadPFis::paisBrasil() const {
    return cbPais->currentIndex() < 0 || cbPais->currentData().toInt() == 1;
}

bool TfrmCadPFis::confereDataExpedicao(QWidget*&) {
    return naoPosteriorAAgora(dfDtExped->typedDate(),
                              QStringLiteral("A Data de Expedição da CI não pode ser posterior à "
                                             "data atual. Por favor, corrija!"));
}

bool TfrmCadPFis::confereDataEmissaoCNH(QWidget*&) {
    return naoPosteriorAAgora(dfDtEmisCNH->typedDate(),
                              QStringLiteral("A Data de Emissão da CNH não pode ser posterior à "
                                             "data atual. Por favor, corrija!"));
}

// Needs both dates; with either one missing the check passes. Equal dates pass: for an issue on
// 10/03/2020, an expiry on 10/03/2020 is accepted and one on 09/03/2020 is refused, with the focus
// sent to the issue date.
bool TfrmCadPFis::confereDataVencimentoCNH(QWidget*& foco) {
    const QDateTime vencimento = dfDtVctoCNH->typedDate();
    const QDateTime emissao = dfDtEmisCNH->typedDate();
    if (!vencimento.isValid() || !emissao.isValid() || vencimento >= emissao)
        return true;
    avisa(
        QStringLiteral("A Data de Vencimento da CNH não pode ser anterior à sua data de emissão. "
                       "Por favor, corrija!"));
    foco = dfDtEmisCNH;
    return false;
}

// A date after now is refused; the age rule only warns (the focus may go, the date is saved).
bool TfrmCadPFis::confereDataNascimento(QWidget*&) {
    const QDateTime data = dfDtNasc->typedDate();
    if (!data.isValid())
        return true;
    // Read once, so that both tests below use the same moment.
    const QDateTime agora = kdv::DataHoraServidor();
    if (data > agora) {
        avisa(
            QStringLiteral("A Data de Nascimento não pode ser posterior à data atual. Por favor, "
                           "corrija!"));
        return false;
    }
    // With a server time of 15/06/2024 10:00 the limit is 15/06/2006 10:00: a driver born on
    // 16/06/2006 brings the warning, one born on 14/06/2006 does not.
    if (data > agora.addYears(-18) && cbProfissao->currentText() == QLatin1String("MOTORISTA")) {
        avisa(
            QStringLiteral("O motorista não pode ter menos de 18 anos de idade. Por favor, "
                           "confira a Carteira de Identidade!"));
    }
    return true;
}

// The chosen city's area code goes into the empty DDD fields: DDD 1 and DDD 2 only when their
// phone is empty too, the fax's DDD whenever it is empty.
void TfrmCadPFis::cidadeEscolhida() {
    const QVariant cidade = cbCidade->keyValue();
    QVariant ddd;
    // The code is looked up by column position, key in 0 and area code in 2, so the column order
    // of the city query matters. An inactive query gives no rounds and leaves ddd null.
    for (int r = 0; qCidade->isActive() && r < qCidade->rowCount(); ++r)
        if (qCidade->valueAt(r, 0) == cidade)
            ddd = qCidade->valueAt(r, 2);
    // Leaves before edit(), so a city without an area code does not put the record into editing.
    if (cidade.isNull() || ddd.isNull())
        return;
    QueryPri->edit();
    const auto vazio = [this](const char* campo) {
        return QueryPri->fieldByName(QLatin1String(campo)).asString().trimmed().isEmpty();
    };
    const auto poe = [this, &ddd](const char* campo) {
        QueryPri->fieldByName(QLatin1String(campo)).setValue(ddd);
    };
    if (vazio("nrDDD1") && vazio("nrFone1"))
        poe("nrDDD1");
    if (vazio("nrDDD2") && vazio("nrFone2"))
        poe("nrDDD2");
    if (vazio("nrDDDFax"))
        poe("nrDDDFax");
}
