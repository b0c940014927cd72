#pragma once
// A record navigator over a data set: first, prior, next and last, each enabled while it can move.

#include <QToolButton>
#include <QWidget>

namespace kdv::data {
class DataSet;
}

namespace kdv::controls {

class DBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DBNavigator(QWidget* parent = nullptr);
    void setDataSet(data::DataSet* dataSet);
    data::DataSet* dataSet() const { return dataSet_; }

    QToolButton* btnFirst = nullptr;
    QToolButton* btnPrior = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnLast = nullptr;

private:
    void atualiza();
    data::DataSet* dataSet_ = nullptr;
};

}  // namespace kdv::controls
