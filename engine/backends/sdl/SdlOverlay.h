#pragma once
// Something drawn over the scene by the backend itself (the rewarded-video
// screen), in design coordinates.

namespace engine {

class SdlCanvas;

class SdlOverlay {
  public:
    virtual ~SdlOverlay() = default;
    virtual bool Visible() const = 0;
    virtual void Draw(SdlCanvas& canvas) = 0;
};

}  // namespace engine
