#include "registers/MontagemTela.h"

#include <QGroupBox>
#include <QLabel>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/controls/DBDateText.h"
#include "platform/controls/ExitCheck.h"

namespace kdv::registers::tela {

controls::DBLookupComboBox* lista(QWidget* pai, const char* nome, data::DataSet* ds,
                                  const QString& campo, data::DataSet* itens, const QString& chave,
                                  const QString& texto) {
    auto* c = controle<controls::DBLookupComboBox>(pai, nome, ds, campo);
    c->setListSource(itens, chave, texto);
    return c;
}

void poe(QGridLayout* grade, int linha, int coluna, const QString& rotulo, QWidget* c,
         int colunas) {
    auto* celula = new QWidget(c->parentWidget());
    auto* v = new QVBoxLayout(celula);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    auto* l = new QLabel(rotulo, celula);
    l->setBuddy(c);
    v->addWidget(l);
    c->setParent(celula);
    v->addWidget(c);
    grade->addWidget(celula, linha, coluna, 1, colunas);
}

QGridLayout* grade(QWidget* w) {
    auto* g = new QGridLayout(w);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(6);
    return g;
}

QGroupBox* grupo(QWidget* pai, const QString& titulo, const char* nome) {
    auto* g = new QGroupBox(titulo, pai);
    g->setObjectName(QLatin1String(nome));
    return g;
}

QWidget* pagina(QTabWidget* pg, const char* nome, const QString& titulo) {
    auto* p = new QWidget(pg);
    p->setObjectName(QLatin1String(nome));
    pg->addTab(p, titulo);
    return p;
}

void teclasDasPaginas(QWidget* janela, QTabWidget* pg, int quantas) {
    for (int i = 0; i < quantas; ++i) {
        auto* atalho = new QShortcut(QKeySequence(Qt::Key_F4 + i), janela);
        atalho->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(atalho, &QShortcut::activated, pg, [pg, i] { pg->setCurrentIndex(i); });
    }
}

void confereDataAoSair(controls::DBDateText* campo, std::function<bool(QWidget*&)> regra) {
    controls::ExitCheck::install(campo, [campo, regra = std::move(regra)](QWidget*& foco) {
        return campo->checkDate() && (!regra || regra(foco));
    });
}

}  // namespace kdv::registers::tela
