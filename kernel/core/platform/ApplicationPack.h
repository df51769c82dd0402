#pragma once

#include "engine/device/Java.h"

namespace Orvane
{

/// What the app asks of the platform's own shell around it. These base versions only log.
class ApplicationPackBase
{
public:
    virtual ~ApplicationPackBase() = default;

    /// `goName` is the scene object that receives the platform's messages.
    virtual void Initialize(const std::string& goName);
    virtual void Exit();
    virtual void HideLogo();
    virtual void InitSDK();
    virtual void CallFunction(const std::string& funcName, const Engine::JavaArguments& args);
    virtual void InstallApplicationPack(const std::string& packPath);
    virtual void RestartApplication(float delaySecond);
};

/// Calls the method of the same name on the current activity. A failing call is logged.
class AndroidPack final : public ApplicationPackBase
{
public:
    /// Also hands the activity to `ApplicationPackManager`.
    AndroidPack();

    void Initialize(const std::string& goName) override;
    void Exit() override;
    void HideLogo() override;
    void InitSDK() override;
    void CallFunction(const std::string& funcName, const Engine::JavaArguments& args) override;
    void InstallApplicationPack(const std::string& packPath) override;
    void RestartApplication(float delaySecond) override;

private:
    void CallActivity(std::string_view method, Engine::JavaArguments arguments = {}) const;

    Engine::JavaHandle m_Activity;
};

class WindowsPack final : public ApplicationPackBase
{
public:
    /// Opens a ".zip" file or starts any other as a program, and quits.
    void InstallApplicationPack(const std::string& packPath) override;
};

class WebGLPack final : public ApplicationPackBase
{
public:
    /// Logs that a browser cannot.
    void InstallApplicationPack(const std::string& packPath) override;
};

class OtherPack final : public ApplicationPackBase
{
};

} // namespace Orvane
