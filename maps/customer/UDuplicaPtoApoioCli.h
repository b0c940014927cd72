#pragma once
// Copies the support-point links of one customer to another: rows moved to the destination grid
// are written by "Salvar"; rows removed from the destination grid are deleted at once.

#include <QDateTime>
#include <QString>

#include "core/forms/UFrmBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kdv::controls {
class StringGrid;
}

class TfrmDuplicaPtoApoioCli : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmDuplicaPtoApoioCli(QWidget* owner = nullptr);

    // Grid columns.
    enum Coluna { ColTexto = 0, ColApoio = 1, ColMarca = 2, ColCli = 3 };

    int CdCliOrigem = 0;
    int CdCliDestino = 0;

    QComboBox* cbOrigem;
    QLineEdit* edCNPJOrigem;
    QLabel* lbCodOrigem;
    QComboBox* cbDestino;
    QLineEdit* edCNPJDestino;
    QLabel* lbCodDestino;
    kdv::controls::StringGrid* grOrigem;
    kdv::controls::StringGrid* grDestino;
    QLabel* lbQtdOrigem;
    QLabel* lbQtdDestino;
    QPushButton* btnAdiciona;
    QPushButton* btnAdicionaTodos;
    QPushButton* btnRemove;
    QPushButton* btnRemoveTodos;
    QPushButton* btnDesfaz;
    QPushButton* btnSalvar;
    QPushButton* btnRetornar;

    // The customer lists, and with a source code above 0 its links.
    void Inicializa(int cdCliOrigem);
    void escolheOrigem(int indice);
    void escolheDestino(int indice);
    void Adiciona(bool todas);
    void Remove();
    void RemoveTodos();
    void Salvar();
    void Desfaz();
    void Retornar();
    bool temNaoGravados() const;

    // Rows of a grid as texts (without the header), for the windows that look at them.
    static int linhasDados(const kdv::controls::StringGrid& g);

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    void carregaGrade(kdv::controls::StringGrid* g, int cdCli, const QString& marca);
    void carregaOrigem();
    void carregaDestino();
    void marcaOrigem();
    void atualiza();
    void digita(kdv::controls::StringGrid* g, const QString& tecla);

    QString busca_;
    QDateTime ultimaTecla_;  // the last key of the type-ahead
};
