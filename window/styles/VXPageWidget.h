#pragma once
// A picture of one page of a page style at a scale that fits the view: the
// paper in the page's colour with its background image, the header and footer bands that are on at
// their heights, and the text area framed by four margin lines. A click on
// a line's grip selects it; dragging it or the arrow keys move it (one step
// of the user's unit, snapped to it). The inner edge of a header or footer
// band moves the same way and sets its height; a drag near the height its
// text needs snaps to it, and a double click on the grip takes it. A
// picture file or picture dropped on the paper becomes the page's background
// image; without one, a well in the middle of the paper says so under the
// pointer, and a click on it asks for a picture file. A click on the image
// selects it and shows two buttons under it: one removes the image, the
// other opens the image inspector (opacity and place) over it; Tab reaches
// both, and so do screen readers. A colour well at the paper's inner bottom
// corner opens the page background's colours. The widget never changes a style: new margins, heights and images
// go to its owner, which answers by pushing the page's attributes back in.

#include "window/fields/VXPageWidgetBorder.h"
#include "palettes/page-panels/VXPageBackgroundImageInspector.h"

#include "attributes/styles/page/VXSpreadPartAttributes.h"
#include "foundation/records/VXSmallRecords.h"
#include "attributes/colors/VXFColor.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"
#include "pf/Object.h"
#include "pf/ui/Events.h"
#include "pf/ui/View.h"

#include <QStringList>

#include <array>
#include <memory>
#include <utility>
#include <optional>

class VXPageWidget;

class VXPageWidgetOwner {
public:
    virtual ~VXPageWidgetOwner() = default;
    virtual void setMarginsForPageWidget(const VXPageMargins& margins, VXPageWidget& widget) = 0;
    // A header's or footer's new height, in whole points; automatic when it
    // is the height its text needs.
    virtual void setHooterHeightForPageWidget(bool header, double height, bool autoHeight, VXPageWidget& widget) = 0;
    virtual void setBackgroundImageForPageWidget(VXPageBackgroundImage* image, VXPageWidget& widget) = 0;
    // The colour chosen in the well; white for the paper's own.
    virtual void setBackgroundColorForPageWidget(VXColor* color, VXPageWidget& widget) = 0;
};

class VXColor;
class VXElementButton;
class VXPageWidgetColorWell;
class VXPageWidgetImageButton;

class VXPageWidget : public pf::ui::View, public VXPageBackgroundImageInspectorOwner {
public:
    enum class Border { Top, Bottom, Left, Right };
    static constexpr int NoBorder = -1;
    // The inner edges of the header and footer bands, selected like the
    // margin lines.
    static constexpr int HeaderEdge = 4;
    static constexpr int FooterEdge = 5;
    // A dragged edge within this many view points of the height the text
    // needs takes that height (unless Shift is held).
    static constexpr double SnapDistance = 3;

    explicit VXPageWidget(const pf::Rect& frame);
    ~VXPageWidget() override;

    void setOwner(VXPageWidgetOwner* owner) { owner_ = owner; }
    // The paper as printed (portrait); landscape turns it. The inner margin
    // stands on the left or the right of the picture.
    void setPageSizeLandscapeInnerSideOnLeft(pf::Size paper, bool landscape, bool innerSideOnLeft);
    // The margins are shown as the page model limits them.
    void setSpreadPartAttributesPageMargins(VXSpreadPartAttributes* part, const VXPageMargins& margins);
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }
    void resetSelection();

    // ---- what it shows, for the editor and the tests ----
    pf::Size pageSize() const { return pageSize_; }
    const VXPageMargins& margins() const { return margins_; }
    pf::Rect pageRectInView() const;
    // The text area, in view coordinates.
    pf::Rect contentRectInView() const;
    const std::optional<VXFColor>& pageColor() const { return pageColor_; }
    VXPageBackgroundImage* backgroundImage() const { return backgroundImage_.get(); }
    int selectedBorder() const { return selected_; }
    void selectBorder(int border);
    const VXPageWidgetBorder& border(Border which) const { return borders_[size_t(which)]; }
    const VXPageWidgetBorder& hooterEdge(bool header) const { return hooterEdges_[header ? 0 : 1]; }
    // The band a header or footer that is on takes, in view coordinates
    // (empty when it is off): never more than a third of the text area.
    pf::Rect hooterRectInView(bool header) const;
    // The height the header's or footer's text needs, in whole points.
    double fittingHooterHeight(bool header) const;
    // The height and whether it is automatic for an edge dragged to the point.
    std::pair<double, bool> hooterHeightForEdgeAtPoint(bool header, pf::Point point, bool maySnap) const;
    // One arrow key as the widget takes it; false when it is not its key.
    bool stepSelectedBorder(pf::ui::Key key);
    // The margins that put the selected line's grip at the point.
    VXPageMargins marginsForBorderAtPoint(Border which, pf::Point point) const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    bool acceptsFirstResponder() const override { return editable_; }
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void mouseDragged(const pf::ui::MouseEvent& event) override;
    void mouseUp(const pf::ui::MouseEvent& event) override;
    void mouseMoved(const pf::ui::MouseEvent& event) override;
    void mouseExited(const pf::ui::MouseEvent& event) override;
    void keyDown(const pf::ui::KeyEvent& event) override;

    // ---- the background image ----
    // Where the image stands in the view, clipped to the paper; empty
    // without an image.
    pf::Rect backgroundImageRectInView() const;
    bool imageSelected() const { return imageSelected_; }
    // Present while there is an image.
    VXElementButton* imageCloseButton() const { return closeButton_.get(); }
    VXElementButton* imageInspectorButton() const { return inspectorButton_.get(); }
    // The buttons as the keyboard and screen readers reach them, shown
    // while there is an image.
    VXPageWidgetImageButton* imageCloseButtonView() const { return closeButtonView_; }
    VXPageWidgetImageButton* imageInspectorButtonView() const { return inspectorButtonView_; }
    // A button taking the keyboard selects the image, so that both show.
    void selectImageForKeyboard();
    void removeBackgroundImage();
    // Made on first use.
    VXPageBackgroundImageInspector& imageInspector();
    void showImageInspector();
    VXPageBackgroundImage* backgroundImageForInspector(VXPageBackgroundImageInspector& inspector) override;
    void setBackgroundImageForInspector(VXPageBackgroundImage* image, VXPageBackgroundImageInspector& inspector) override;

    // ---- the background colour ----
    VXPageWidgetColorWell* colorWell() const { return colorWell_; }

    // ---- the image well, while there is no image ----
    // Centred on the paper; empty while there is an image.
    pf::Rect imageWellRectInView() const;
    // How the well is drawn: 0 faint, 1 normal, 2 pressed; and what it says
    // (nothing until the pointer is over it).
    int imageWellDrawMode() const;
    QString imageWellCaption() const;

    // ---- dropping a background image ----
    // A drag is taken over the paper only, and only when it brings a local
    // file whose first bytes are a picture's, or a picture's bytes.
    pf::ui::DragOperation draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    pf::ui::DragOperation draggingUpdated(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    void draggingExited() override;
    bool performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    // The paper is tinted while a drop there would be taken.
    bool showsDropIndicator() const { return dropIndicator_; }
    // The background image a drop brings, placed and as opaque as the image
    // it replaces (centred and opaque when there is none); none, with the
    // reason, when what it brings does not decode as a picture.
    static pf::Ref<VXPageBackgroundImage> backgroundImageFromDrop(const pf::ui::Pasteboard& pasteboard,
                                                                  const QStringList& filesAtEntry,
                                                                  const VXPageBackgroundImage* replaced, QString* reason);

private:
    void positionBorders();
    double scale() const;
    // The left and right margins of the picture from the inner and outer ones.
    double leftMargin() const { return innerSideOnLeft_ ? margins_.innerOrLeft : margins_.outerOrRight; }
    double rightMargin() const { return innerSideOnLeft_ ? margins_.outerOrRight : margins_.innerOrLeft; }
    void send(VXPageMargins margins);
    bool stepSelectedHooterEdge(pf::ui::Key key);
    void sendHooterHeight(bool header, double height, bool autoHeight);
    double viewHooterHeight(bool header) const;
    void setDropIndicator(bool on);
    void positionImageButtons();
    void positionColorWell();
    void setImageSelected(bool selected);
    // A press on the selected image's buttons; false when it hit neither.
    bool trackImageButtons(pf::Point location);
    void drawImageSelection(pf::GraphicsContext& context) const;
    void drawImageWell(pf::GraphicsContext& context) const;
    void setImageWellMouseOver(bool over);
    void setImageWellPressed(bool pressed);
    // After the press has ended: the open panel, then the chosen picture.
    void chooseImageFromWellLater();
    // After the drop has ended: an alert in the editor's window.
    void refuseDropLater(const QString& reason);

    VXPageWidgetOwner* owner_ = nullptr;
    pf::Size pageSize_{595, 842};
    bool innerSideOnLeft_ = true;
    bool editable_ = true;
    bool hasHeader_ = false;
    bool hasFooter_ = false;
    double headerHeight_ = 0;
    double footerHeight_ = 0;
    bool autoHeaderHeight_ = true;
    bool autoFooterHeight_ = true;
    pf::Ref<pf::AttributedString> headerText_;
    pf::Ref<pf::AttributedString> footerText_;
    // None for white: the paper shows.
    std::optional<VXFColor> pageColor_;
    // None without an image.
    pf::Ref<VXPageBackgroundImage> backgroundImage_;
    VXPageMargins margins_;
    std::array<VXPageWidgetBorder, 4> borders_{VXPageWidgetBorder(true), VXPageWidgetBorder(true),
                                               VXPageWidgetBorder(false), VXPageWidgetBorder(false)};
    std::array<VXPageWidgetBorder, 2> hooterEdges_{VXPageWidgetBorder(true), VXPageWidgetBorder(true)};
    int selected_ = NoBorder;
    int dragged_ = NoBorder;
    pf::Point dragOffset_{0, 0};
    bool imageSelected_ = false;
    std::unique_ptr<VXElementButton> closeButton_;
    std::unique_ptr<VXElementButton> inspectorButton_;
    std::unique_ptr<VXPageBackgroundImageInspector> inspector_;
    // Subviews of this view.
    VXPageWidgetImageButton* closeButtonView_ = nullptr;
    VXPageWidgetImageButton* inspectorButtonView_ = nullptr;
    VXPageWidgetColorWell* colorWell_ = nullptr;
    bool imageWellMouseOver_ = false;
    bool imageWellPressed_ = false;
    bool dragAcceptable_ = false;
    bool dropIndicator_ = false;
    QStringList dragFiles_;
    // Lets work put off until after a drop find out that the widget is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
