/*
 * Checks compute shaders and their buffers in two ways. The first group puts a recorder in place
 * of the device, so that kernel lookup, argument checks and buffer sizes can be tested without
 * running any shader. The second group runs kernels on the graphics device, reads their results
 * back and draws from a buffer. The current compute backend is shared state, so the recorder has
 * to be removed after each test.
 */
#include "engine/render/ComputeShader.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "tests/support/RenderTest.h"

#include <array>
#include <stdexcept>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

/// Two kernels over one buffer of floats: one fills it with "amount", the other scales it by "factor".
constexpr std::string_view FillAndScale = R"(/*{"name": "Test/FillAndScale", "kernels": ["Fill", "Scale"]}*/
layout(local_size_x = 4) in;
layout(std430, binding = 0) buffer values
{
    float value[];
};
uniform float amount;
uniform float factor;
uniform int count;

void Fill()
{
    if (int(gl_GlobalInvocationID.x) < count)
        value[gl_GlobalInvocationID.x] = amount + float(gl_GlobalInvocationID.x);
}

void Scale()
{
    if (int(gl_GlobalInvocationID.x) < count)
        value[gl_GlobalInvocationID.x] *= factor;
}
)";

class ComputeRecorderTest : public SceneTest
{
protected:
    ComputeRecorderTest() { Compute::SetCurrent(m_Compute); }
    // Without this the recorder would stay current for later tests, which expect the device.
    ~ComputeRecorderTest() override { Compute::SetCurrent(nullptr); }

    std::shared_ptr<ComputeRecorder> m_Compute = std::make_shared<ComputeRecorder>();
};

TEST_F(ComputeRecorderTest, KernelsAreFoundByNameAndSeeTheValuesAndTheirOwnBuffers)
{
    // The name in the header of the text wins over the one passed here, and a kernel's index is
    // its place in the header's list.
    const Ref<ComputeShader> shader = Compute::Current().LoadShader("File", std::string(FillAndScale));
    EXPECT_EQ(shader->Name(), "Test/FillAndScale");
    EXPECT_EQ(shader->FindKernel("Scale"), 1);
    EXPECT_EQ(shader->FindKernel("Missing"), -1);
    // A text without a header counts as one kernel called main, while a header with an empty list
    // is refused.
    EXPECT_THAT(m_Compute->LoadShader("Plain", "void main() {}")->Kernels(), testing::ElementsAre("main"));
    EXPECT_THROW(ComputeShader("Empty", R"(/*{"kernels": []}*/)"), std::invalid_argument);

    const std::shared_ptr<ComputeBuffer> buffer = Compute::Current().CreateBuffer(8, 4);
    // Binds the buffer for kernel 1 alone. The dispatch of kernel 0 below must therefore show
    // none, whereas SetFloat names no kernel.
    shader->SetBuffer(1, "values", buffer);
    shader->SetFloat("factor", 3.0f);
    shader->Dispatch(1, 2, 1, 1);
    // Zero groups are allowed and still recorded. Negative counts throw, and the refused calls
    // further down must leave the record at two.
    shader->Dispatch(0, 0, 0, 0);

    ASSERT_EQ(m_Compute->Dispatches().size(), 2U);
    const auto& scale = m_Compute->Dispatches()[0];
    EXPECT_EQ(scale.kernel, "Scale");
    EXPECT_THAT(scale.groups, testing::ElementsAre(2, 1, 1));
    EXPECT_EQ(scale.inputs.GetFloat("factor"), 3.0f);
    EXPECT_EQ(scale.inputs.GetBuffer("values"), buffer);
    EXPECT_EQ(m_Compute->Dispatches()[1].inputs.GetBuffer("values"), nullptr);

    EXPECT_THROW(shader->Dispatch(2, 1, 1, 1), std::out_of_range);
    EXPECT_THROW(shader->SetBuffer(-1, "values", buffer), std::out_of_range);
    EXPECT_THROW(shader->Dispatch(0, -1, 1, 1), std::invalid_argument);
    EXPECT_EQ(m_Compute->Dispatches().size(), 2U);
}

TEST_F(ComputeRecorderTest, BuffersTakeWholeElementsThatFitAndNothingOnceReleased)
{
    EXPECT_THROW(Compute::Current().CreateBuffer(0, 4), std::invalid_argument);
    EXPECT_THROW(Compute::Current().CreateBuffer(4, 0), std::invalid_argument);

    // Three elements of 8 bytes hold six 32-bit integers. The four written fill two elements, and
    // the untouched third reads back as zero.
    const std::shared_ptr<ComputeBuffer> buffer = Compute::Current().CreateBuffer(3, 8);
    const std::array<std::int32_t, 4> written = {1, 2, 3, 4};
    buffer->SetData(std::span<const std::int32_t>(written));
    std::array<std::int32_t, 6> read{};
    buffer->GetData(std::span<std::int32_t>(read));
    EXPECT_THAT(read, testing::ElementsAre(1, 2, 3, 4, 0, 0));

    // Eight integers are 32 bytes and exceed the 24 of the buffer. Three are 12 bytes, one and a
    // half elements, and are refused although they would fit.
    const std::array<std::int32_t, 8> tooMany{};
    const std::array<std::int32_t, 3> partial{};
    EXPECT_THROW(buffer->SetData(std::span<const std::int32_t>(tooMany)), std::invalid_argument);
    EXPECT_THROW(buffer->SetData(std::span<const std::int32_t>(partial)), std::invalid_argument);
    EXPECT_THROW(buffer->GetData(std::span<std::int32_t>(read).first(3)), std::invalid_argument);

    buffer->Release();
    EXPECT_FALSE(buffer->IsValid());
    EXPECT_THROW(buffer->SetData(std::span<const std::int32_t>(written)), std::logic_error);
    EXPECT_THROW(buffer->GetData(std::span<std::int32_t>(read)), std::logic_error);
}

TEST_F(ComputeRecorderTest, WithoutAGraphicsDeviceTheDeviceMakesNoShaderAndNoBuffer)
{
    // With no recorder set, the device answers. It reports an error and returns nothing instead of
    // throwing, so callers have to check the result.
    Compute::SetCurrent(nullptr);
    EXPECT_FALSE(Compute::Current().LoadShader("Fill", std::string(FillAndScale)));
    EXPECT_FALSE(Compute::Current().CreateBuffer(4, 4));
    EXPECT_EQ(m_Console.Count("no window is open"), 1);
    EXPECT_EQ(m_Console.Errors().size(), 2U);
}

class ComputeDeviceTest : public RenderTest
{
protected:
    void SetUp() override
    {
        if (!Gpu::CanCompute())
            GTEST_SKIP() << "the graphics device does not run compute shaders";
    }
};

TEST_F(ComputeDeviceTest, EachKernelRunsOnTheBufferItWasGiven)
{
    const Ref<ComputeShader> shader = Compute::Current().LoadShader("Fill", std::string(FillAndScale));
    ASSERT_TRUE(shader);
    const std::shared_ptr<ComputeBuffer> buffer = Compute::Current().CreateBuffer(8, sizeof(float));
    std::array<float, 8> values{};
    // The value -1 marks elements that no kernel has written.
    values.fill(-1.0f);
    buffer->SetData(std::span<const float>(values));

    const int fill = shader->FindKernel("Fill");
    const int scale = shader->FindKernel("Scale");
    shader->SetBuffer(fill, "values", buffer);
    shader->SetBuffer(scale, "values", buffer);
    shader->SetFloat("amount", 10.0f);
    shader->SetFloat("factor", 2.0f);
    // Two groups of four invocations cover all eight elements, but the kernels stop at this count,
    // so the last two keep their -1.
    shader->SetInt("count", 6);
    shader->Dispatch(fill, 2, 1, 1);
    // Must see what the first dispatch wrote. Element 5 becomes 10 + 5 = 15 and then 30; in the
    // opposite order it would end as 15.
    shader->Dispatch(scale, 2, 1, 1);

    buffer->GetData(std::span<float>(values));
    EXPECT_THAT(values, testing::ElementsAre(20, 22, 24, 26, 28, 30, -1, -1));
    EXPECT_TRUE(m_Console.Errors().empty());
}

TEST_F(ComputeDeviceTest, AKernelWithoutItsBufferIsNotRunAndABadTextGivesNoShader)
{
    const Ref<ComputeShader> shader = Compute::Current().LoadShader("Fill", std::string(FillAndScale));
    ASSERT_TRUE(shader);
    const std::shared_ptr<ComputeBuffer> buffer = Compute::Current().CreateBuffer(4, sizeof(float));
    shader->SetBuffer(0, "values", buffer);
    // Released after it was bound, the buffer counts as missing at the dispatch, which is reported
    // as an error and not thrown.
    buffer->Release();
    shader->Dispatch(0, 1, 1, 1);
    EXPECT_EQ(m_Console.Count("it has no buffer \"values\""), 1);

    // A kernel is compiled with its own name defined, so the bad line is seen just by the second
    // one. One failing kernel is enough to refuse the whole shader.
    const std::string broken = R"(/*{"kernels": ["Fine", "Broken"]}*/
layout(local_size_x = 1) in;
#ifdef Broken
void Broken() { undeclared = 1; }
#else
void Fine() {}
#endif
)";
    EXPECT_FALSE(Compute::Current().LoadShader("Broken", broken));
    EXPECT_EQ(m_Console.Count("The kernel \"Broken\" of \"Broken\" does not compile"), 1);
}

TEST_F(ComputeDeviceTest, AMaterialDrawsFromABuffer)
{
    PixelCamera();
    const std::string source = R"(
#ifdef VERTEX
void main() { gl_Position = u_ViewProjection * a_Model * vec4(a_Position, 1.0); }
#else
layout(std430, binding = 2) readonly buffer tint
{
    vec4 colour;
};
void main() { o_Color = colour; }
#endif
)";
    const Ref<Material> material = Asset::Create<Material>(Asset::Create<Shader>("Tinted", source));
    const std::shared_ptr<ComputeBuffer> buffer = Compute::Current().CreateBuffer(1, sizeof(Vector4));
    const std::array<Vector4, 1> green = {Vector4(0, 1, 0, 1)};
    buffer->SetData(std::span<const Vector4>(green));
    // The material finds the block by its name in the shader text. The fragment colour comes from
    // the buffer alone, so a green pixel proves that it was bound.
    material->SetBuffer("tint", buffer);

    Graphics::DrawMesh(Mesh::Quad(), *material, TRS({50, 50, 0}, {}, {100, 100, 1}));
    StepFrames();
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Green));
}

} // namespace
} // namespace Orvane::Tests
