#pragma once

#include "engine/base/Type.h"

// A library declares its pluggable classes with subclasses of these, through `ORVANE_LIBRARY_ATTRIBUTE`.

namespace Orvane::Inspector
{

/// Declares a module class with its priority.
class ModuleAttribute : public Engine::Attribute
{
public:
    ModuleAttribute(const Engine::Type* moduleType, int priority)
        : m_ModuleType(moduleType), m_Priority(priority)
    {
    }

    const Engine::Type* ModuleType() const { return m_ModuleType; }
    int Priority() const { return m_Priority; }

private:
    const Engine::Type* m_ModuleType;
    int m_Priority;
};

/// Declares a table class with the class of its rows.
class DataSOAttribute : public Engine::Attribute
{
public:
    DataSOAttribute(const Engine::Type* configType, const Engine::Type* dataType)
        : m_ConfigType(configType), m_DataType(dataType)
    {
    }

    const Engine::Type* ConfigType() const { return m_ConfigType; }
    void SetConfigType(const Engine::Type* configType) { m_ConfigType = configType; }

    const Engine::Type* DataType() const { return m_DataType; }
    void SetDataType(const Engine::Type* dataType) { m_DataType = dataType; }

private:
    const Engine::Type* m_ConfigType;
    const Engine::Type* m_DataType;
};

} // namespace Orvane::Inspector
