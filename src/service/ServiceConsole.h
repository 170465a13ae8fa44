#pragma once

#include "projection/ProjectionContent.h"
#include "projection/media/MediaSlides.h"
#include "service/ServiceOrder.h"

#include <QString>
#include <array>
#include <optional>

// What one step of the service would put on the screen: the miniature of "Next" lays it out as the projection
// would.
struct ServicePreview {
    ProjectedText content;
    Panel panel = Panel::Song; // the projection lays a song's title out beside its numbers (content.songNumbers)
    std::optional<SlideRef> slide; // a PDF page or a picture, shown whole instead of the content's text
};

// What the service order asks of the console. The program drives the console's own panels (the song panel's
// part buttons, the scripture panel's "Show Verse", the information panel's show buttons); tests give a fake.
class ServiceConsole {
public:
    virtual ~ServiceConsole() = default;
    // How the items are looked up in the library and the Bible as they are now.
    virtual ServiceLookup lookup() = 0;
    // Makes the item current on its panel without showing anything (a click on the item).
    virtual void select(const ServiceItem& item) = 0;
    // Shows one part of the item through its panel.
    virtual void show(const ServiceItem& item, int part) = 0;
    // What showing that part would put on the screen; nullopt when it depends on a rotation not started yet.
    virtual std::optional<ServicePreview> preview(const ServiceItem& item, int part) = 0;
    // The song on the song panel and the verse selected on the scripture panel, as new items.
    virtual std::optional<ServiceItem> currentSong() = 0;
    virtual std::optional<ServiceItem> currentVerse() = 0;
};
