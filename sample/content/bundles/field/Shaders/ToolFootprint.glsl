/*{"name": "Orvane/UI/ToolFootprint",
   "state": {"blend": "Alpha", "cull": "None", "depthTest": false, "depthWrite": false},
   "defaults": {"colors": {"_Color": [1, 0, 0, 1]}, "floats": {"_GridCell": 1, "_Border": 0.12, "_Fill": 0.3}}}*/
// The map editor's footprint marker: the cells that a held object would take, drawn over whatever stands on
// them so that it shows through the object. The quad spans _GridCell cells a side; each cell's rim, _Border of
// a cell wide, shows _Color in full, and the rest of the cell _Fill of it.
VARYING vec2 v_UV;

#ifdef VERTEX
void main()
{
    gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
    v_UV = a_UV;
}
#else
uniform vec4 _Color;
uniform float _GridCell;
uniform float _Border;
uniform float _Fill;

void main()
{
    vec2 inCell = fract(v_UV * max(_GridCell, 1.0));
    float fromRim = min(min(inCell.x, 1.0 - inCell.x), min(inCell.y, 1.0 - inCell.y));
    float alpha = fromRim < _Border ? 1.0 : _Fill;
    o_Color = vec4(_Color.rgb, _Color.a * alpha);
}
#endif
