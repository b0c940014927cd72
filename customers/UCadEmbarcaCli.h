#pragma once
// The shippers that work with one customer: available on the left, linked on the right with
// their link data (sigla, free time, commercial proposal, integration), all kept in memory and
// written to EMBARCACLI by "Salvar" at once. A shipper that leaves the customer leaves the
// shipper lists of the customer's active contingency rules too.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/forms/UFrmBase.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace kdv::controls {
class StringGrid;
class TwoListPicker;
struct PickerMove;
}  // namespace kdv::controls

class TfrmCadEmbarcaCli : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(QString CdCliente MEMBER CdCliente)
    Q_PROPERTY(int CodOperador MEMBER CodOperador)
    Q_PROPERTY(int CodModulo MEMBER CodModulo)
public:
    explicit TfrmCadEmbarcaCli(QWidget* owner = nullptr);

    QString CdCliente;
    int CodOperador = 0;
    int CodModulo = 0;
    // The shippers of the selected list as last loaded: those missing at a save leave the rules.
    QList<int> EmbarcadoresCarregados;
    bool Modificado = false;
    // Rights: save, add one, add all, remove one, remove all.
    bool DireitoSalvar = false, DireitoAdiciona = false, DireitoAdicionaTodos = false,
         DireitoRemove = false, DireitoRemoveTodos = false;

    void FormCreate() override;
    void FormActivate() override;
    bool FormCloseQuery() override;

    void CarregaDisponiveis();
    void CarregaSelecionados(const QHash<int, QStringList>& escritas = {},
                             const QList<int>& mostrados = {});
    void AplicaDireitosAcesso();
    void AdicionaEmbarcador();
    void AdicionaTodos();
    void RemoveEmbarcador();
    void RemoveTodos();
    void MarcaIntegracaoTodos();
    // True when the save reached the database.
    bool GravaEmbarcadores();
    void DesvinculaEmbarcadoresRegras(const QList<int>& removidos);
    void btSalvaEditEmbarcadorClick();
    void btCancelaEditEmbarcadorClick();
    void edtPesquisarEsqChange();
    void edtPesquisarDirChange();

    QPushButton* pbSalva;
    QPushButton* pbRetorna;
    QLineEdit* edtPesquisarEsq;
    QLineEdit* edtPesquisarDir;
    kdv::controls::TwoListPicker* picker;
    kdv::controls::StringGrid* dbgEmbarcadorEsq;
    kdv::controls::StringGrid* dbgEmbarcadorDir;
    QPushButton* btnEsqParaDir;
    QPushButton* btnEsqParaDirTodos;
    QPushButton* btnDirParaEsq;
    QPushButton* btnDirParaEsqTodos;
    QGroupBox* gbEdicao;
    QLineEdit* edtEmbarcador;
    QLineEdit* edtCnpjCpf;
    QLineEdit* edtSigla;
    QLineEdit* edtFreeTime;
    QLineEdit* edtNrProposta;
    QLineEdit* edtVlProposta;
    QComboBox* cbIntegracao;
    QPushButton* btSalvaEditEmbarcador;
    QPushButton* btCancelaEditEmbarcador;
    QWidget* paTransferindo;
    QProgressBar* ggTransferindo;
    QLabel* lblTransferindo;

    // A money value in the engines' form ("1234.5") as the grid and the edit box show it.
    static QString formataValor(const QString& valorMotor);
    // The edit box's text as an amount (a Decimal), null when empty or no number.
    static QVariant leValor(const QString& texto);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void carrega();
    void modoLista();
    void modoEdicao();
    void mostraLinha();
    void transfere(bool paraSelecionados);
    void progresso(bool visivel, int maximo = 0);
    bool clienteValido() const;
    int codigoCliente() const { return CdCliente.trimmed().toInt(); }
    bool moveUm(bool paraSelecionados);

    bool carregado_ = false;
    bool editando_ = false;
    bool mostrando_ = false;
    bool transferindo_ = false;
};
