#include "pf/ui/FilePanel.h"

#include "pf/ui/View.h"
#include "pf/ui/Window.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace pf::ui {

namespace {

QStringList filtersOf(const std::vector<FileType>& types)
{
    QStringList filters;
    for (const FileType& type : types) {
        QStringList patterns;
        for (const QString& extension : type.extensions)
            patterns << QStringLiteral("*.") + extension;
        filters << QStringLiteral("%1 (%2)").arg(type.name, patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

QWidget* widgetOf(Window* window) { return window ? window->nativeWidget() : nullptr; }

// The keyboard back to the window the dialog stood over, as the person
// left it: the window system hands it to whichever window it picks once a
// dialog closes, which need not be the document's.
void giveKeyboardBack(Window* parent)
{
    if (QWidget* widget = widgetOf(parent); widget && widget->isVisible())
        widget->activateWindow();
}

// Puts the accessory's widget into the panel's layout for one run and takes
// it out again when the run ends, however it ends.
class AccessoryPlacement {
public:
    AccessoryPlacement(QFileDialog& dialog, View* accessory)
        : widget_(accessory ? accessory->nativeWidget() : nullptr), parent_(widget_ ? widget_->parentWidget() : nullptr)
    {
        auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
        if (!widget_ || !grid) {
            widget_ = nullptr;
            return;
        }
        widget_->setParent(&dialog);
        const Size size = accessory->frame().size;
        widget_->setFixedSize(int(size.width), int(size.height));
        grid->addWidget(widget_, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft);
        widget_->show();
    }
    ~AccessoryPlacement()
    {
        if (!widget_)
            return;
        widget_->hide();
        widget_->setParent(parent_);
    }
    AccessoryPlacement(const AccessoryPlacement&) = delete;
    AccessoryPlacement& operator=(const AccessoryPlacement&) = delete;

private:
    QWidget* widget_;
    QWidget* parent_;
};

// Return in the name field opens or saves under the name as typed. The
// panel takes the rows selected in its list of files before the field's
// text, and a path typed at speed leaves stale rows selected there: the
// panel drops the rows the field no longer names only while the field has
// the keyboard, and the field's completion list takes the keyboard each
// time it comes up (it fills in while a folder is still being read, and
// keeps getting keys for a moment after it goes). Left so, Return would
// enter a folder named on the way instead of saving. So a Return meant for
// the field first clears the list's selection, and the field's text stands.
class NameFieldReturn : public QObject {
public:
    NameFieldReturn(QLineEdit& field, QAbstractItemView* files) : QObject(&field), files_(files)
    {
        field.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && isReturn(*static_cast<QKeyEvent*>(event)) && files_ &&
            files_->selectionModel())
            files_->selectionModel()->clearSelection();
        return false;
    }

    static bool isReturn(const QKeyEvent& key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }

private:
    QPointer<QAbstractItemView> files_;
};

// Return that reaches the name field's completion list, shown or just
// gone, when the person chose no row of it by the keys: the list goes and
// the field takes the Return, as it does without the list. Left to itself
// the list would swallow the Return, or fill in a row it made current
// itself (the folder the panel moved to), and the panel would stay open. A
// row chosen by the arrow keys is still filled in by Return.
class CompletionListReturn : public QObject {
public:
    CompletionListReturn(QWidget& field, QAbstractItemView& list) : QObject(&list), field_(field), list_(list)
    {
        list.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &list_)
            return false;
        if (event->type() == QEvent::Hide)
            rowChosenByKeys_ = false;
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!NameFieldReturn::isReturn(*key)) {
            // A key that moves in the list chooses its row; any other goes
            // on to the field and makes the list anew.
            rowChosenByKeys_ = list_.isVisible() && isListMovement(key->key());
            return false;
        }
        if (list_.isVisible() && rowChosenByKeys_ && list_.currentIndex().isValid())
            return false;
        list_.hide();
        QKeyEvent press(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(&field_, &press);
        return true;
    }

private:
    static bool isListMovement(int key)
    {
        return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    }

    QWidget& field_;
    QAbstractItemView& list_;
    bool rowChosenByKeys_ = false;
};

// Installed on the panel's name field, once the dialog has built its widgets.
void takeReturnFromCompletionList(QFileDialog& dialog)
{
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!field)
        return;
    // The list and the detail view share one selection.
    new NameFieldReturn(*field, dialog.findChild<QAbstractItemView*>(QStringLiteral("listView")));
    QCompleter* completer = field->completer();
    if (QAbstractItemView* list = completer ? completer->popup() : nullptr)
        new CompletionListReturn(*field, *list);
}

} // namespace

QString runOpenPanel(Window* parent, const OpenPanelOptions& options)
{
    QFileDialog dialog(widgetOf(parent), options.title, options.directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Our own dialog, so that a folder package can be picked like a file.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList filters = filtersOf(options.types);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    takeReturnFromCompletionList(dialog);
    if (options.canChoosePackages) {
        // Choosing a package folder opens it instead of entering it.
        QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [&dialog, &options](const QString& path) {
            const QFileInfo info(path);
            for (const FileType& type : options.types)
                if (info.isDir() && type.extensions.contains(info.suffix(), Qt::CaseInsensitive))
                    dialog.setFileMode(QFileDialog::Directory);
            if (!info.isDir())
                dialog.setFileMode(QFileDialog::ExistingFile);
        });
    }
    bool accepted = false;
    {
        AccessoryPlacement placement(dialog, options.accessory);
        SheetOfWindow sheet(parent);
        accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    }
    giveKeyboardBack(parent);
    return accepted ? dialog.selectedFiles().constFirst() : QString();
}

QString runSavePanel(Window* parent, const SavePanelOptions& options, size_t* chosenType)
{
    QFileDialog dialog(widgetOf(parent), options.title, options.directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.selectFile(options.name);
    const QStringList filters = filtersOf(options.types);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    takeReturnFromCompletionList(dialog);
    bool accepted = false;
    {
        AccessoryPlacement placement(dialog, options.accessory);
        SheetOfWindow sheet(parent);
        accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    }
    giveKeyboardBack(parent);
    if (!accepted)
        return QString();
    QString path = dialog.selectedFiles().constFirst();
    const qsizetype typeIndex = filters.indexOf(dialog.selectedNameFilter());
    if (chosenType)
        *chosenType = typeIndex < 0 ? 0 : size_t(typeIndex);
    if (typeIndex >= 0 && !options.types[size_t(typeIndex)].extensions.isEmpty()) {
        const QString extension = options.types[size_t(typeIndex)].extensions.constFirst();
        if (QFileInfo(path).suffix().isEmpty())
            path += QLatin1Char('.') + extension;
    }
    return path;
}

} // namespace pf::ui
