// One point of the cloud, projected as the CPU projects it, onto the pixel
// it falls in; it adds its weight and weighted hue there.
layout(location = 0) in vec3 a_position;  // in fixed-point steps
layout(location = 1) in float a_hue;      // 0..65535
uniform vec4 u_forward;                   // scaled by the fixed-point unit; w: the eye's
uniform vec4 u_right;
uniform vec4 u_down;
uniform vec2 u_centre;
uniform ivec2 u_picture;  // width and full height
uniform int u_first_row;
uniform int u_rows;
out vec2 v_splat;

void main()
{
    float px = a_position.x, py = a_position.y, pz = a_position.z;
    float depth = px * u_forward.x + py * u_forward.y + pz * u_forward.z - u_forward.w;
    float inv = 1.0 / max(depth, 0.1);
    float sx = (px * u_right.x + py * u_right.y + pz * u_right.z - u_right.w) * inv + u_centre.x;
    float sy = (px * u_down.x + py * u_down.y + pz * u_down.z - u_down.w) * inv + u_centre.y;
    bool visible = depth > 0.1 && sx >= 0.0 && sx < float(u_picture.x) && sy >= 0.0 &&
                   sy < float(u_picture.y);
    int row = int(sy) - u_first_row;
    float weight = clamp(2.2 - 0.4 * depth, 0.2, 1.5);
    v_splat = vec2(weight, weight * a_hue * (1.0 / 65535.0));
    if (!visible || row < 0 || row >= u_rows) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);  // outside the target
        return;
    }
    gl_Position = vec4((float(int(sx)) + 0.5) / float(u_picture.x) * 2.0 - 1.0,
                       (float(row) + 0.5) / float(u_rows) * 2.0 - 1.0, 0.0, 1.0);
}
