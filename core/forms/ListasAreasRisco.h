#pragma once
// The risk-area lists of a customer and of a customer's rule: the filter group (" Filtros
// pesquisa ": a name the area's contains and the shippers the area belongs to) above the
// available and linked lists, each row holding the area's name, code, a marker and "Padrão"
// ("Sim" for a default area of the firm).

#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QVariant;
class QWidget;
class TfrmBase;

namespace kdv::controls {
class CheckComboBox;
class DBGrid;
class StringGrid;
class TwoListPicker;
struct PickerMove;
}  // namespace kdv::controls
namespace kdv::data {
class DataSet;
class StoredProcedure;
}  // namespace kdv::data
namespace kdv::db {
class Params;
}

namespace kdv::forms {

struct ListasAreasRisco {
    static constexpr int kNome = 0;
    static constexpr int kCodigo = 1;
    static constexpr int kPadrao = 3;

    QLineEdit* edtAreaRisco = nullptr;
    controls::CheckComboBox* cbEmbarcador = nullptr;
    QPushButton* BtnPesquisar = nullptr;
    QPushButton* btnLimpar = nullptr;
    controls::TwoListPicker* picker = nullptr;

    // The filter group and the lists into the layout; the hooks run before and after a move.
    void monta(QWidget* aba, QVBoxLayout* layout,
               std::function<bool(const controls::PickerMove&)> antes,
               std::function<void(const controls::PickerMove&)> depois);
    // Every shipper with a name, for the filter.
    void carregaEmbarcadores();
    // The name condition and the shippers' condition on "A", their values bound (empty: none).
    void condicoes(db::Params& valores, QString& porNome, QString& porEmbarcador) const;
    void limpaFiltros();
    // True when the name or the shipper filter holds something to search by.
    bool temFiltro() const;
    // The available list from a statement answering code, name, flPadrao and its source (3: the
    // areas unlinked in the window, the only ones kept when the linked list shows them). Blank
    // names and repeated codes are skipped.
    void carregaDisponiveis(const QString& sql, const db::Params& valores);
    // The codes of the selected rows, or of all rows.
    static QStringList codigos(const controls::StringGrid& grade, bool todas);
    // Keeps the list of areas unlinked since the load up to date after a move of `movidas`.
    static void anotaDesvinculadas(QStringList& desvinculadas, const QStringList& movidas,
                                   bool vinculando);
    // A row of a statement answering code, name and flPadrao.
    static QStringList linha(data::DataSet& q);
};

// The risk-area windows' frame: the pages "Áreas de risco" and "Histórico de Alterações" into
// the layout and, below, "&Salvar" and "&Retornar" (Esc, closes the window).
struct PaginasAreasRisco {
    QTabWidget* pgAreas = nullptr;
    QWidget* abaAreas = nullptr;
    QWidget* abaHistorico = nullptr;
    QPushButton* pbSalva = nullptr;
    QPushButton* pbRetorna = nullptr;
};
PaginasAreasRisco montaPaginasAreasRisco(TfrmBase& janela, QVBoxLayout* layout);

// The history grid ("Ação", "Área de risco", "Data", "Operador") over the procedure's rows.
controls::DBGrid* montaGradeHistoricoAreas(QWidget* aba, data::StoredProcedure* historico);
// The procedure opened again with those parameters; a failure is the operator's message.
void abreHistoricoAreas(data::StoredProcedure& historico, controls::DBGrid& grade,
                        const QList<std::pair<QString, QVariant>>& parametros);

// The closing question of a window with links not saved: Yes saves and closes when the save
// cleared the flag, No closes, Cancel stays. Without the right or changes it closes.
bool podeFecharAreas(TfrmBase& janela, bool permiteSalvar, const bool& alterado,
                     const std::function<void()>& salva);

}  // namespace kdv::forms
