/*{"name": "Guide/CircleMask", "state": {"blend": "Alpha", "cull": "None", "depthWrite": false, "depthTest": false},
   "defaults": {"colors": {"_Color": [1, 1, 1, 1]}, "vectors": {"_Center": [0, 0, 0, 0]}, "floats": {"_Slider": 0}}}*/
// Darkens everything but a round hole of radius "_Slider" around "_Center", both in the canvas's space.
VARYING vec4 v_Color;
VARYING vec2 v_Position;

#ifdef VERTEX
uniform vec4 _Color;

void main()
{
    gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
    v_Position = a_Position.xy;
    v_Color = a_Color * _Color;
}
#else
uniform vec4 _Center;
uniform float _Slider;
const float Feather = 3.0;

void main()
{
    float outside = smoothstep(_Slider - Feather, _Slider, distance(v_Position, _Center.xy));
    o_Color = vec4(v_Color.rgb, v_Color.a * outside);
}
#endif
