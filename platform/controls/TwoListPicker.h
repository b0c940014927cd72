#pragma once
// The two-list picker: a source list and one or two target lists, each a string grid, with
// buttons that move the chosen rows or all rows each way, double-click and (when asked) Enter
// moving the current rows, type-ahead in every list and an optional row counter per list. What
// differs between uses is told by a descriptor: the columns, the key that judges "already
// there", whether the source keeps what it gives, the right, the confirmation and what a move
// leaves behind (a pending flag, or a write and a reload).

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "platform/controls/GridHelpers.h"

class QLabel;
class QPushButton;

namespace kdv::controls {

class StringGrid;

// One list: the grid's object name, the title of its first column, its hint and, when it shows
// a counter, the counter's prefix (the counter reads prefix + the number of data rows).
struct PickerList {
    QString name;
    QString header;
    QString hint;
    QString counterPrefix;
};

// A button: object name and hint; an empty name makes no button.
struct PickerButton {
    QString name;
    QString hint;
};

struct PickerTarget {
    PickerList list;
    int keyIn = 0;       // judges rows coming in from the source
    int keyOut = 0;      // judges rows going back to the source
    int keyAllOut = -1;  // for "all" back; -1: keyOut
    PickerButton oneIn, allIn, oneOut, allOut;
};

enum class PickerTrigger { Button, DoubleClick, Enter };

struct PickerMove {
    int target = 0;
    bool inward = true;  // source -> target
    bool all = false;
    PickerTrigger trigger = PickerTrigger::Button;
};

using GridMover = void (*)(StringGrid&, StringGrid&, const QList<int>&, int, bool, bool);

struct PickerDescriptor {
    QStringList headers;  // titles of the columns after the first
    QList<int> widths;    // first columns' widths (the rest keep the default)
    QList<int> hidden;    // columns not shown
    PickerList source;
    QList<PickerTarget> targets;          // one or two
    bool sourceKeepsRows = false;         // moving in copies; moving back only leaves the target
    bool enterMoves = false;              // Enter in a list moves as a double-click
    bool typeAhead = true;                // typed letters search the list
    bool typeAheadCurrentColumn = false;  // search the current column only (else every shown one)
    QList<int> doubleClickTargets{0};     // where a double-click on the source sends its rows
    GridMover mover = &planos::MoveLinhasGrid;
    // The right: false and nothing happens. None: always allowed.
    std::function<bool(const PickerMove&)> allowed;
    // Before the rows move (a question, a write): false and they stay.
    std::function<bool(const PickerMove&)> before;
    // After they moved (a pending flag; a write and a reload).
    std::function<void(const PickerMove&)> after;
    // The type-ahead text, for the window's status bar.
    std::function<void(const QString&)> status;
    // A list gained (true) or lost the focus.
    std::function<void(bool)> focus;
};

class TwoListPicker : public QWidget {
    Q_OBJECT
public:
    // A target grid made elsewhere may be handed in (its columns are set as the descriptor says).
    explicit TwoListPicker(PickerDescriptor descriptor, QWidget* parent = nullptr,
                           StringGrid* firstTarget = nullptr);

    const PickerDescriptor& descriptor() const { return d_; }
    StringGrid* source() const { return source_; }
    StringGrid* target(int i) const { return targets_.value(i); }
    // nullptr when the descriptor made no such button.
    QPushButton* button(int target, bool inward, bool all) const;
    // The list's counter label: -1 the source, 0 and 1 the targets; nullptr without a counter.
    QLabel* counter(int list) const;

    // Runs one move as its button would: right, confirmation, the mover, the hook, the counters.
    // False when it did not run.
    bool move(const PickerMove& m);
    // Every list's counter: its prefix and its data rows (0 when the first row is blank).
    void updateCounters();
    // The type-ahead of one list, as if the text had been typed there.
    void typeAhead(StringGrid& grid, const QString& text);

    // Data rows holding something: 0 when the first data row is blank.
    static int dataRows(const StringGrid& grid);
    // Empties the grid down to its one blank data row.
    static void clear(StringGrid& grid);
    // Appends a row, using the blank first data row first.
    static void append(StringGrid& grid, const QStringList& cells);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StringGrid* prepare(StringGrid* grid, const PickerList& list);
    void doubleClicked(StringGrid* grid, int row);

    PickerDescriptor d_;
    StringGrid* source_ = nullptr;
    QList<StringGrid*> targets_;
    QList<QLabel*> counters_;             // source first, then the targets
    QList<QList<QPushButton*>> buttons_;  // per target: oneIn, allIn, oneOut, allOut
    QString search_;
    QDateTime lastKey_;
};

}  // namespace kdv::controls
