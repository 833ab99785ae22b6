/*
 * Builds a search bar from a text field, a cancel button and a results-list button, and passes
 * their events on to a single SearchBarDelegate. The bar is the field's own delegate, so editing
 * questions and notices come in through the textField... methods, while text changes come in
 * through the editingChanged signal. Two flags say which buttons show; layoutSubviews reads them,
 * and the setters that change the geometry call it directly.
 */
#include "platform/ui/SearchBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace platform {

namespace {
QImage magnifier()
{
    // 36 pixels at a ratio of 2 give an 18 by 18 point canvas, and the coordinates below are in
    // points. The handle starts at 11.2 because the ring, centred on 7.75 with a radius of 4.75,
    // crosses the diagonal at about 11.1.
    QImage image(QSize(36, 36), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 67, 153), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QRectF(3, 3, 9.5, 9.5));
    p.drawLine(QPointF(11.2, 11.2), QPointF(15, 15));
    return image;
}

QImage listIcon()
{
    QImage image(QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The rows fall at y = 5.5, 10 and 14.5 on a 20 point canvas. The round cap is what makes each
    // drawPoint a round bullet as wide as the pen.
    for (int i = 0; i < 3; ++i) {
        const double y = 5.5 + i * 4.5;
        p.drawPoint(QPointF(4, y));
        p.drawLine(QPointF(7.5, y), QPointF(16, y));
    }
    return image;
}
} // namespace

TextAttributes& SearchBar::defaultTextAttributes()
{
    // Shared by the whole process and handed out by reference, so callers edit it in place. The
    // constructor reads it once; a later change does not reach bars that already exist.
    static TextAttributes attributes;
    return attributes;
}

SearchBar::SearchBar(QWidget* parent)
    : View(parent)
{
    m_field = new TextField(this);
    m_field->setBackgroundColor(QColor(118, 118, 128, 31));
    m_field->setCornerRadius(10);
    m_field->setClearButtonMode(TextFieldViewMode::whileEditing);
    m_field->setReturnKeyType(ReturnKeyType::search);
    m_field->setAutocorrection(false);
    m_field->setPlaceholder(QStringLiteral("Search"));
    const TextAttributes& defaults = defaultTextAttributes();
    m_field->setFont(defaults.font.value_or(Appearance::systemFont(17)));
    if (defaults.foregroundColor)
        m_field->setTextColor(*defaults.foregroundColor);
    auto* glass = new ImageView(magnifier());
    glass->setContentMode(ContentMode::center);
    glass->resize(28, 20);
    m_field->setLeftView(glass);
    m_field->setLeftViewMode(TextFieldViewMode::always);
    m_field->setDelegate(this);
    m_field->show();
    // Typing and the clear button both arrive here.
    connect(m_field, &TextField::editingChanged, this, [this] {
        const QString t = m_field->text();
        // The delegate may delete the bar during its callback. The guard is checked before the
        // signal is emitted, and the text was copied to a local first, so neither step depends on
        // the bar still being there. The delegate hears of a change before the signal's listeners
        // do.
        QPointer<SearchBar> self(this);
        if (m_delegate)
            m_delegate->searchBarTextDidChange(this, t);
        if (self)
            Q_EMIT textChanged(t);
    });
    m_cancel = new Button(QStringLiteral("Cancel"), Button::Type::system, this);
    m_cancel->addTarget(ControlEvent::touchUpInside, [this](Control*) {
        if (m_delegate)
            m_delegate->searchBarCancelButtonClicked(this);
    });
    m_cancel->hide();
    // A child of the field, not of the bar, so its frame in layoutSubviews is in the field's
    // coordinates.
    m_results = new Button(Button::Type::system, m_field);
    m_results->setImage(listIcon());
    m_results->setAccessibilityLabel(QStringLiteral("Results list"));
    m_results->addTarget(ControlEvent::touchUpInside, [this](Control*) {
        if (m_delegate)
            m_delegate->searchBarResultsListButtonClicked(this);
    });
    m_results->hide();
    resize(320, int(barHeight));
}

SearchBar::~SearchBar()
{
    // The field is a child widget and is destroyed only in the base class destructor, after this
    // class's members are gone. Detaching here keeps its late callbacks from reaching them.
    m_field->setDelegate(nullptr);
}

QString SearchBar::text() const
{
    return m_field->text();
}

void SearchBar::setText(const QString& text)
{
    m_field->setText(text);
}

QString SearchBar::placeholder() const
{
    return m_field->placeholder();
}

void SearchBar::setPlaceholder(const QString& placeholder)
{
    m_field->setPlaceholder(placeholder);
}

void SearchBar::setShowsCancelButton(bool shows, bool)
{
    // The animation argument is ignored: the button appears or goes at once, and the field is laid
    // out again to give up or take back the room.
    m_showsCancel = shows;
    m_cancel->setVisible(shows);
    layoutSubviews();
}

QString SearchBar::cancelButtonTitle() const
{
    return m_cancel->title(ControlState::normal);
}

void SearchBar::setCancelButtonTitle(const QString& title)
{
    m_cancel->setTitle(title);
    // The button's width is measured from its title, so a new title also moves the field's right
    // edge.
    layoutSubviews();
}

void SearchBar::setShowsSearchResultsButton(bool shows)
{
    m_showsResults = shows;
    m_results->setVisible(shows);
    layoutSubviews();
}

bool SearchBar::isSearchResultsButtonSelected() const
{
    return m_results->isSelected();
}

void SearchBar::setSearchResultsButtonSelected(bool selected)
{
    m_results->setSelected(selected);
}

void SearchBar::setBarTintColor(const QColor& color)
{
    m_barTint = color;
    update();
}

void SearchBar::layoutSubviews()
{
    const double margin = 8;
    const double fieldHeight = 36;
    // `right` is the edge still free for the field. In a bar 320 wide it starts at 312; a cancel
    // button 50 wide takes 262 to 312 and leaves 254, so the field is 246 wide. Without the button
    // it is 304.
    double right = width() - margin;
    if (m_showsCancel) {
        const QSizeF s = m_cancel->sizeThatFits({});
        m_cancel->setFrame(QRectF(right - s.width(), (height() - fieldHeight) / 2, s.width(), fieldHeight));
        right -= s.width() + margin;
    }
    m_field->setFrame(QRectF(margin, (height() - fieldHeight) / 2, std::max(0.0, right - margin), fieldHeight));
    if (m_showsResults) {
        // Uses the field's new width, so it must follow the field's setFrame. The 28 point button
        // ends 4 points short of the field's right edge.
        m_results->setFrame(QRectF(m_field->width() - 32, (fieldHeight - 28) / 2, 28, 28));
        m_results->raise();
        // Leave room for the button inside the field.
        if (QLineEdit* edit = m_field->lineEdit())
            edit->resize(std::max(0, int(m_field->width() - 32 - edit->x())), edit->height());
    }
}

void SearchBar::draw(QPainter& painter, const QRectF&)
{
    // The default colour is invalid and paints nothing, so setting an invalid colour takes the
    // fill away again.
    if (m_barTint.isValid())
        painter.fillRect(bounds(), m_barTint);
}

QSizeF SearchBar::sizeThatFits(const QSizeF& size) const
{
    return QSizeF(size.width() > 0 ? size.width() : 320, barHeight);
}

QSizeF SearchBar::intrinsicContentSize() const
{
    return QSizeF(-1, barHeight);
}

bool SearchBar::textFieldShouldBeginEditing(TextField*)
{
    // With no delegate the answer is yes, as in the other should... methods that ask it.
    return !m_delegate || m_delegate->searchBarShouldBeginEditing(this);
}

void SearchBar::textFieldDidBeginEditing(TextField*)
{
    if (m_delegate)
        m_delegate->searchBarTextDidBeginEditing(this);
}

bool SearchBar::textFieldShouldEndEditing(TextField*)
{
    return !m_delegate || m_delegate->searchBarShouldEndEditing(this);
}

void SearchBar::textFieldDidEndEditing(TextField*, EndReason)
{
    if (m_delegate)
        m_delegate->searchBarTextDidEndEditing(this);
}

bool SearchBar::textFieldShouldChangeCharacters(TextField*, TextRange range, const QString& replacement)
{
    return !m_delegate || m_delegate->searchBarShouldChangeText(this, range, replacement);
}

bool SearchBar::textFieldShouldReturn(TextField*)
{
    if (m_delegate)
        m_delegate->searchBarSearchButtonClicked(this);
    // The return key only reports the search. Ending the editing, if wanted, is up to the
    // delegate.
    return false;
}

} // namespace platform
