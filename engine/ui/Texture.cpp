/*
 * Declares the path, but not a picture set in memory, beside the widget's own fields.
 */
#include "engine/ui/Texture.h"

namespace engine {

void Texture::DeclareFields(FieldBinder& binder) {
    Widget::DeclareFields(binder);
    binder.Value("m_Path", m_Path);
}

}  // namespace engine
