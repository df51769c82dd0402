/*{"name": "Guide/RectMask", "state": {"blend": "Alpha", "cull": "None", "depthWrite": false, "depthTest": false},
   "defaults": {"colors": {"_Color": [1, 1, 1, 1]}, "vectors": {"_Center": [0, 0, 0, 0]},
                "floats": {"_SliderX": 0, "_SliderY": 0}}}*/
// Darkens everything but a rectangular hole of half-extents "_SliderX" and "_SliderY" around "_Center".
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
uniform float _SliderX;
uniform float _SliderY;
const float Feather = 2.0;

void main()
{
    vec2 away = abs(v_Position - _Center.xy) - vec2(_SliderX, _SliderY);
    float outside = smoothstep(-Feather, 0.0, max(away.x, away.y));
    o_Color = vec4(v_Color.rgb, v_Color.a * outside);
}
#endif
