#pragma once

#include "engine/base/Type.h"
#include "kernel/Kernel.h"

// A library declares its pluggable classes with subclasses of these, through `ORVANE_LIBRARY_ATTRIBUTE`.

namespace Orvane::Inspector
{

/// Declares a module class with its priority.
class ModuleAttribute : public Attribute
{
public:
    ModuleAttribute(const Type* moduleType, int priority) : m_ModuleType(moduleType), m_Priority(priority) {}

    const Type* ModuleType() const { return m_ModuleType; }
    int Priority() const { return m_Priority; }

private:
    const Type* m_ModuleType;
    int m_Priority;
};

/// Declares a table class with the class of its rows.
class DataSOAttribute : public Attribute
{
public:
    DataSOAttribute(const Type* configType, const Type* dataType)
        : m_ConfigType(configType), m_DataType(dataType)
    {
    }

    const Type* ConfigType() const { return m_ConfigType; }
    void SetConfigType(const Type* configType) { m_ConfigType = configType; }

    const Type* DataType() const { return m_DataType; }
    void SetDataType(const Type* dataType) { m_DataType = dataType; }

private:
    const Type* m_ConfigType;
    const Type* m_DataType;
};

} // namespace Orvane::Inspector
