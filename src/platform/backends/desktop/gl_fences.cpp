/*
 * Backs the frame fences with GL sync objects. The constructor reads the context's version and
 * loads the three entry points only when that version has them. If one of them stays null,
 * available() is false, and then insert() and waitAndRelease() must not be called, as they use the
 * pointers unchecked.
 */
#include "platform/backends/desktop/gl_fences.hpp"

#include "platform/log.hpp"

#include <cstdio>

namespace engine::desktop {

namespace {
// The sync object's values, the same in ES 3.0 and desktop GL 3.2 (not in the ES 2 header).
constexpr GLenum kGpuCommandsComplete = 0x9117;
constexpr GLenum kAlreadySignaled = 0x911A;
constexpr GLenum kConditionSatisfied = 0x911C;
constexpr GLenum kWaitFailed = 0x911D;
constexpr GLbitfield kFlushCommands = 0x1;
// A wait is asked for in steps so that a lost wake-up cannot hang the game for ever.
constexpr GLuint64 kWaitStepNs = 100'000'000;
constexpr int kWaitSteps = 50;
} // namespace

bool versionHasFences(const std::string& version) {
    const std::string esPrefix = "OpenGL ES ";
    bool es = version.rfind(esPrefix, 0) == 0;
    int major = 0, minor = 0;
    // "3.3 (Core Profile)" gives 3 and 3, and what follows the minor number is ignored. Text that
    // does not begin with two numbers counts as a context without fences.
    if (std::sscanf(version.c_str() + (es ? esPrefix.size() : 0), "%d.%d", &major, &minor) != 2) {
        return false;
    }
    return es ? major >= 3 : major > 3 || (major == 3 && minor >= 2);
}

GlFences::GlFences(const gles2::GlApi& gl, gles2::GlProcLoader loader, bool wanted) : gl_(gl) {
    const GLubyte* version = gl_.GetString(GL_VERSION);
    if (!wanted || !version || !versionHasFences(reinterpret_cast<const char*>(version))) {
        return;
    }
    fenceSync_ = reinterpret_cast<FenceSyncFn>(loader("glFenceSync"));
    clientWaitSync_ = reinterpret_cast<ClientWaitSyncFn>(loader("glClientWaitSync"));
    deleteSync_ = reinterpret_cast<DeleteSyncFn>(loader("glDeleteSync"));
}

FrameFences::Fence GlFences::insert() {
    return fenceSync_(kGpuCommandsComplete, 0);
}

void GlFences::waitAndRelease(Fence fence) {
    auto sync = static_cast<GLsync>(const_cast<void*>(fence));
    // At most 50 waits of 100 ms, about 5 seconds in all. A timeout goes round again, a failed
    // wait leaves at once.
    for (int step = 0; step < kWaitSteps; ++step) {
        GLenum result = clientWaitSync_(sync, kFlushCommands, kWaitStepNs);
        if (result == kAlreadySignaled || result == kConditionSatisfied) {
            deleteSync_(sync);
            return;
        }
        if (result == kWaitFailed) {
            break;
        }
    }
    Log::warning("A frame's fence did not signal: waiting for the GPU to finish instead");
    // Finishing covers the commands before the fence too, so the caller gets the same promise, and
    // the sync object is deleted on this path as well.
    gl_.Finish();
    deleteSync_(sync);
}

} // namespace engine::desktop
