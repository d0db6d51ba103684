#pragma once

#include "platform/backends/desktop/frames_in_flight.hpp"
#include "platform/backends/gles2/gl_api.hpp"

#include <string>

namespace engine::desktop {

// Whether a context of this GL_VERSION has sync objects: ES 3.0 and later ("OpenGL ES 3.2
// Mesa ..."), desktop GL 3.2 and later ("3.3 (Core Profile) Mesa ...").
bool versionHasFences(const std::string& version);

// Frame fences from GL sync objects where the context has them and they are `wanted`; otherwise
// available() is false and frames are finished (glFinish).
class GlFences : public FrameFences {
public:
    GlFences(const gles2::GlApi& gl, gles2::GlProcLoader loader, bool wanted = true);

    bool available() const override { return fenceSync_ && clientWaitSync_ && deleteSync_; }
    Fence insert() override;
    void waitAndRelease(Fence fence) override;
    void finish() override { gl_.Finish(); }

private:
    using FenceSyncFn = GLsync(GL_APIENTRYP)(GLenum condition, GLbitfield flags);
    using ClientWaitSyncFn = GLenum(GL_APIENTRYP)(GLsync sync, GLbitfield flags, GLuint64 timeout);
    using DeleteSyncFn = void(GL_APIENTRYP)(GLsync sync);

    const gles2::GlApi& gl_;
    FenceSyncFn fenceSync_ = nullptr;
    ClientWaitSyncFn clientWaitSync_ = nullptr;
    DeleteSyncFn deleteSync_ = nullptr;
};

} // namespace engine::desktop
