#pragma once

// How far a game manager has come in starting up. A manager that was never started reports
// Shutdown.
enum class ManagerStatus { Shutdown = 0, Initializing = 1, Started = 2 };

// The contract of the four managers that Managers starts: Startup() is called once per start
// sequence, and the manager reports Started when it is ready (inside Startup or on a later frame).
class IGameManager {
public:
    virtual ~IGameManager() = default;

    ManagerStatus status() const { return status_; }
    virtual void Startup() = 0;

protected:
    void setStatus(ManagerStatus status) { status_ = status; }

private:
    ManagerStatus status_ = ManagerStatus::Shutdown;
};
