#pragma once
// Pieces every contract dialog shares: the closing question of an editor whose record is being
// inserted or edited, the refusal of a record another operator changed meanwhile, and the month
// reference period of the month-filtered lists.

#include <QDateTime>
#include <QString>
#include <QWidget>

class QComboBox;
class QSpinBox;

namespace kdv::data {
class DataSet;
}

namespace kdv::contracts {

// Shown when the record changed in the database since the dialog read it; nothing is written.
inline const QString kMsgRegistroAlterado = QStringLiteral(
    "O registro foi alterado por outro usuário. Feche a janela e abra novamente "
    "para ver a alteração.");

// Closing an editor: while its record is being inserted or edited the operator is asked
// whether to leave; No keeps the window open (false), Yes cancels the record (true). A record
// at rest closes without a question.
inline const QString kPerguntaFechamento = QStringLiteral(
    "Existem alterações pendentes, se você fechar o formulário, as alterações serão perdidas. "
    "Deseja realmente sair?");
bool ConfirmaFechamentoEditor(data::DataSet& registro,
                              const QString& pergunta = kPerguntaFechamento);

// The month m of year y as a period: day 1 at 00:00:00 to the month's last day at 23:59:59.
struct PeriodoReferencia {
    QDateTime inicio;
    QDateTime fim;
};
PeriodoReferencia periodoDoMes(int mes, int ano);

// A month list "Janeiro" ... "Dezembro" (values 1 to 12) and a year spin edit.
class ReferenciaMes : public QWidget {
    Q_OBJECT
public:
    explicit ReferenciaMes(QWidget* parent = nullptr);

    QComboBox* cbMes;
    QSpinBox* edAno;

    int mes() const;  // 1 to 12
    int ano() const;
    void defineMes(int mes, int ano);
    PeriodoReferencia periodo() const { return periodoDoMes(mes(), ano()); }

signals:
    void referenciaAlterada();
};

}  // namespace kdv::contracts

namespace kdv::contracts {
// Whether the row keyed chave of the table still carries the DTALTER read by the dialog (both
// null counts as unchanged); a row deleted meanwhile counts as changed.
bool RegistroInalterado(const QString& tabela, const QString& campoChave, const QVariant& chave,
                        const QVariant& dtAlterLido);
}  // namespace kdv::contracts
