/*{"name": "Orvane/HealthBarMesh",
   "state": {"blend": "Alpha", "cull": "None", "depthWrite": false},
   "defaults": {"colors": {"_Color": [0.2, 0.85, 0.3, 1], "_BackColor": [0.1, 0.1, 0.1, 0.85]},
                "floats": {"_Thickness": 0.25}}}*/
// A health bar drawn on its owner's quad. Per instance, "_Health" brings the fill (0 to 1) and "_Show" 1 for
// shown; a hidden bar folds to a point. The bar keeps the quad's width and `_Thickness` of its height; the part
// beyond the fill shows _BackColor.
VARYING vec2 v_UV;
flat VARYING float v_Fill;

#ifdef VERTEX
in vec4 _Health;
in vec4 _Show;
uniform float _Thickness;

void main()
{
    vec3 position = _Show.x > 0.5 ? a_Position * vec3(1.0, _Thickness, 1.0) : vec3(0.0);
    gl_Position = u_ViewProjection * (a_Model * vec4(position, 1.0));
    v_UV = a_UV;
    v_Fill = clamp(_Health.x, 0.0, 1.0);
}
#else
uniform vec4 _Color;
uniform vec4 _BackColor;

void main()
{
    o_Color = v_UV.x <= v_Fill ? _Color : _BackColor;
}
#endif
